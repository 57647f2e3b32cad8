/*
 * Checks what loadConfig makes of a settings file: its parsed object, or an empty object when the
 * file gives none. Content that does not parse to an object is copied to a stamped backup beside
 * the file, and backupNote then carries the sentence for the user; otherwise the note stays unset.
 * Cases in a table work in a folder named after the case, so a listing shows what the call added.
 * Loading leaves the original in place even when the caller gets an empty root.
 */
#include <functional>
#include <optional>

#include "WiringFixture.h"
#include "support/Language.h"

namespace morlune::test {
namespace {

TEST_F(WiringTest, LoadConfigStartsEmptyWhenThereIsNothingToKeep) {
    const struct Case {
        const char* name;
        // An optional that holds "" still counts as present, so "zero bytes" writes an empty file
        // while "no file" writes nothing.
        std::optional<std::string> content;  // none: no file at all
        bool folder = false;
    } cases[] = {
        {"no file", std::nullopt},
        {"zero bytes", ""},
        {"a folder", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "settings.json";
        if (c.content) writeFile(file, *c.content);
        // The folder takes the file's own name, so loadConfig meets a directory at the very path
        // it is asked to read.
        if (c.folder) fs::create_directory(file);

        const Result<ConfigDocument> loaded = loadConfig(system, file);

        ASSERT_TRUE(loaded.ok()) << loaded.status().description();
        EXPECT_EQ(json::object(), loaded.value().root);
        EXPECT_FALSE(loaded.value().backupNote);
        // Without a file the folder must stay empty, as loading creates nothing. In the other two
        // cases the one name that was there stays alone: nothing in them is worth a backup.
        EXPECT_EQ(c.content || c.folder ? std::vector<std::string>{"settings.json"}
                                        : std::vector<std::string>{},
                  namesIn(folder));
    }
}

// Valid JSON of another kind, such as 42 or null, is treated like broken text, because hooks can
// only be merged into an object. The parser is strict: comments and trailing commas, which some
// editors allow, send the file to the backup. Three blanks are content too, unlike the zero bytes
// of the test before.
TEST_P(BilingualWiringTest, LoadConfigBacksUpWhatIsNotAnObject) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"white space", " \n\t "},
        {"empty array", "[]"},
        {"array", "[{\"hooks\": {}}]"},
        {"text", "\"settings\""},
        {"number", "42"},
        {"null", "null"},
        {"line comment", "{\"a\": 1 // why\n}"},
        {"block comment", "/* mine */ {\"a\": 1}"},
        {"trailing comma in object", "{\"a\": 1,}"},
        {"trailing comma in array", "{\"a\": [1,]}"},
        {"cut short", "{\"a\": {"},
        {"ill-formed UTF-8 in text", "{\"a\": \"caf\xe9\"}"},
        {"ill-formed UTF-8 outside text", "{\"a\": 1}\xc3\x28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / c.name;
        const fs::path file = folder / "settings.json";
        writeFile(file, c.content);

        const Result<ConfigDocument> loaded = loadConfig(system, file);

        ASSERT_TRUE(loaded.ok()) << loaded.status().description();
        EXPECT_EQ(json::object(), loaded.value().root);
        // The placeholder turns a missing note into a readable mismatch instead of an access to an
        // empty optional.
        EXPECT_EQ(
            localized("原 settings.json 无法解析，已备份为 " + backupName + " 后重建",
                      "settings.json was unreadable — backed up as " + backupName + ", rebuilt"),
            shown(loaded.value().backupNote.value_or(Text::verbatim("(none)"))));
        EXPECT_EQ((std::vector<std::string>{"settings.json", backupName}), namesIn(folder));
        EXPECT_EQ(c.content, readFile(folder / backupName));
        // The backup is a copy, not a move: until something saves a new file, the old content is
        // still found under its usual name.
        EXPECT_EQ(c.content, readFile(file));
        // The user's settings may hold secrets.
        EXPECT_EQ(fs::perms(0600), modeOf(folder / backupName));
    }
}

// Values must come through unchanged, since a later save writes the user's other keys back from
// this object.
TEST_F(WiringTest, LoadConfigReturnsAnObjectWithItsValues) {
    writeFile(temp / "settings.json", R"({
        "exact": 9007199254740993, "largest": 18446744073709551615, "negative": -5,
        "tenth": 0.1, "huge": 1e300, "one": 1.0,
        "text": "日本語 é 😀", "escaped": "\u00e9\ud83d\ude00", "slash": "a/b",
        "nested": [[1, [2, null]], {"b": true, "a": false}], "nothing": null
    })");

    const Result<ConfigDocument> loaded = loadConfig(system, temp / "settings.json");

    ASSERT_TRUE(loaded.ok());
    const json& root = loaded.value().root;
    EXPECT_FALSE(loaded.value().backupNote);
    // This is 2^53 + 1, the first whole number a double cannot hold; read as a double it would
    // become 9007199254740992.
    EXPECT_EQ(9007199254740993, root["exact"]);
    // 2^64 - 1 fits only an unsigned 64-bit integer, hence the suffix on the expected value.
    EXPECT_EQ(18446744073709551615u, root["largest"]);
    EXPECT_EQ(-5, root["negative"]);
    EXPECT_EQ(0.1, root["tenth"]);
    EXPECT_EQ(1e300, root["huge"]);
    // A 1.0 that turned into an integer would be written back as 1.
    EXPECT_TRUE(root["one"].is_number_float());
    EXPECT_EQ("日本語 é 😀", root["text"]);
    EXPECT_EQ("é😀", root["escaped"]);
    EXPECT_EQ(json::parse(R"([[1, [2, null]], {"a": false, "b": true}])"), root["nested"]);
    EXPECT_TRUE(root["nothing"].is_null());
}

// When the stamped name is taken, a counter starting at 2 is appended until a name is free. A
// dangling link counts as taken, although a check that follows links would report that nothing is
// there.
TEST_P(BilingualWiringTest, ABackupNeverTakesANameInUse) {
    const std::string stamped = std::string("hooks.json.bak-") + fixedStamp;
    const struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> arrange;
        std::string backupName;
    } cases[] = {
        {"an earlier backup of the same second",
         [&](const fs::path& folder) { writeFile(folder / stamped, "the earlier one"); },
         stamped + "-2"},
        {"two of them",
         [&](const fs::path& folder) {
             writeFile(folder / stamped, "the earlier one");
             writeFile(folder / (stamped + "-2"), "the one after");
         },
         stamped + "-3"},
        {"a dangling link",
         [&](const fs::path& folder) { fs::create_symlink("nowhere", folder / stamped); },
         stamped + "-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / c.name;
        writeFile(folder / "hooks.json", "not json");
        c.arrange(folder);
        // Taken after arrange, so the earlier backups or the link are part of what must not
        // change.
        const auto before = treeOf(folder);

        const Result<ConfigDocument> loaded = loadConfig(system, folder / "hooks.json");

        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(
            localized("原 hooks.json 无法解析，已备份为 " + c.backupName + " 后重建",
                      "hooks.json was unreadable — backed up as " + c.backupName + ", rebuilt"),
            shown(loaded.value().backupNote.value_or(Text::verbatim("(none)"))));
        auto after = treeOf(folder);
        EXPECT_EQ("not json", after[c.backupName]);
        EXPECT_EQ(fs::perms(0600), modeOf(folder / c.backupName));
        // With the new backup removed, the two snapshots must match; an overwritten earlier backup
        // would show up here.
        after.erase(c.backupName);
        EXPECT_EQ(before, after) << "nothing that was there changed";
    }
}

// Separates three outcomes: text that parses exactly, text that parses but loses digits, and text
// that is not used at all. A NUL must not end the text early, or the first case would pass as
// {"a": 1}. Its explicit length of 17 is 8 bytes, the NUL and 8 more; without it the string would
// stop at the NUL.
TEST_F(WiringTest, AFileIsReadWholeOrNotUsed) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const struct Case {
        const char* name;
        std::string content;
        bool parses;  // else it is backed up and rebuilt
        // False when a number parses but its digits do not survive: 0.1000000000000000000000001 is
        // read as plain 0.1. Another spelling of the same value, such as 1e2 for 100.0, still
        // counts as exact. Files that do not parse keep the default, as an empty root has lost no
        // number.
        bool exactNumbers = true;
    } cases[] = {
        {"a NUL and more after the object", std::string("{\"a\": 1}\0{\"b\": 2}", 17), false},
        {"a NUL inside", std::string("{\"a\": \0 1}", 10), false},
        {"a second value", "{\"a\": 1} {\"b\": 2}", false},
        {"text after the value", "{\"a\": 1} trailing", false},
        {"an integer beyond 64 bits", "{\"n\": 123456789012345678901234567890}", true, false},
        {"more digits than a double holds", "{\"n\": 0.1000000000000000000000001}", true, false},
        {"a number too large for a double", "{\"n\": 1e400}", false},
        {"the largest 64-bit integers", "{\"n\": [18446744073709551615, -9223372036854775808]}",
         true},
        {"the same value written otherwise", "{\"n\": [1e2, 100.0, 0.5e-3, -0.0, 1E+2]}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / c.name;
        writeFile(folder / "settings.json", c.content);

        const Result<ConfigDocument> loaded = loadConfig(system, folder / "settings.json");

        ASSERT_TRUE(loaded.ok()) << loaded.status().description();
        EXPECT_EQ(c.parses, !loaded.value().backupNote);
        EXPECT_EQ(c.exactNumbers, loaded.value().exactNumbers);
        if (!c.parses) {
            EXPECT_EQ(json::object(), loaded.value().root);
            EXPECT_EQ(c.content, readFile(folder / backupName));
        }
    }
}

}  // namespace
}  // namespace morlune::test
