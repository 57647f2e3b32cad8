/*
 * Checks what loadConfig makes of a settings file on disk. Where there is nothing to keep it
 * yields an empty object, where the content is not a JSON object it yields an empty object plus a
 * backup and a note, and a real object comes back with its values. The tests work below temp, and
 * the first two give each case a folder of its own, so that a directory listing shows just what
 * that load left behind.
 */
#include <optional>

#include "WiringFixture.h"
#include "engine/Lang.h"

namespace morlune::test {
namespace {

TEST_P(WiringTest, LoadConfigStartsEmptyWhenThereIsNothingToKeep) {
    const struct Case {
        const char* name;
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
        // Created up front because the "no file" case writes nothing, yet the folder is listed at
        // the end.
        fs::create_directories(folder);
        const fs::path file = folder / "settings.json";
        // Tests whether a string is present, not its length: "" still writes a file of zero bytes,
        // nullopt writes none.
        if (c.content) writeFile(file, *c.content);
        if (c.folder) fs::create_directory(file);

        const Result<ConfigDocument> loaded = loadConfig(system, file);

        // A failed assertion leaves the whole test, so value() is not reached on an error and
        // later cases do not run.
        ASSERT_TRUE(loaded.ok()) << loaded.status().description();
        EXPECT_EQ(json::object(), loaded.value().root);
        EXPECT_FALSE(loaded.value().backupNote);
        // The listing shows that no backup was made and that a missing file was not created.
        EXPECT_EQ(c.content || c.folder ? std::vector<std::string>{"settings.json"}
                                        : std::vector<std::string>{},
                  namesIn(folder));
    }
}

TEST_P(WiringTest, LoadConfigBacksUpWhatIsNotAnObject) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const struct Case {
        const char* name;
        // Raw bytes, not always valid text: E9 opens a three-byte sequence that the quote cuts
        // off, and C3 needs a continuation byte but gets 28, an opening parenthesis.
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
        EXPECT_EQ(L("原 settings.json 无法解析，已备份为 " + backupName + " 后重建",
                    "settings.json was unreadable — backed up as " + backupName + ", rebuilt"),
                  loaded.value().backupNote.value_or("(none)"));
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((std::vector<std::string>{"settings.json", backupName}), namesIn(folder));
        EXPECT_EQ(c.content, readFile(folder / backupName));
        // Loading leaves the original as it was; the rebuilt object exists only in memory at this
        // point.
        EXPECT_EQ(c.content, readFile(file));
        // The user's settings may hold secrets.
        EXPECT_EQ(fs::perms(0600), modeOf(folder / backupName));
    }
}

TEST_P(WiringTest, LoadConfigReturnsAnObjectWithItsValues) {
    writeFile(temp / "settings.json", R"({
        "exact": 9007199254740993, "largest": 18446744073709551615, "negative": -5,
        "tenth": 0.1, "huge": 1e300, "one": 1.0,
        "text": "日本語 é 😀", "escaped": "\u00e9\ud83d\ude00", "slash": "a/b",
        "nested": [[1, [2, null]], {"b": true, "a": false}], "nothing": null
    })");

    const Result<ConfigDocument> loaded = loadConfig(system, temp / "settings.json");

    ASSERT_TRUE(loaded.ok());
    // Const, so operator[] cannot add a missing key; each key read below must exist in the text
    // above.
    const json& root = loaded.value().root;
    EXPECT_FALSE(loaded.value().backupNote);
    // 2^53 + 1, the first whole number a double cannot hold.
    EXPECT_EQ(9007199254740993, root["exact"]);
    EXPECT_EQ(18446744073709551615u, root["largest"]);
    EXPECT_EQ(-5, root["negative"]);
    EXPECT_EQ(0.1, root["tenth"]);
    EXPECT_EQ(1e300, root["huge"]);
    // Checks the type because 1 and 1.0 compare equal as JSON numbers.
    EXPECT_TRUE(root["one"].is_number_float());
    EXPECT_EQ("日本語 é 😀", root["text"]);
    // The surrogate pair d83d de00 joins into one code point.
    EXPECT_EQ("é😀", root["escaped"]);
    EXPECT_EQ(json::parse(R"([[1, [2, null]], {"a": false, "b": true}])"), root["nested"]);
    EXPECT_TRUE(root["nothing"].is_null());
}

TEST_P(WiringTest, LoadConfigKeepsAnEarlierBackupOfTheSameMoment) {
    const std::string backupName = std::string("hooks.json.bak-") + fixedStamp;
    writeFile(temp / "hooks.json", "not json");
    // Takes the backup name before loading, so the fixed stamp leads to a collision.
    writeFile(temp / backupName, "the earlier one");

    const Result<ConfigDocument> loaded = loadConfig(system, temp / "hooks.json");

    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(L("原 hooks.json 无法解析，已备份为 " + backupName + " 后重建",
                "hooks.json was unreadable — backed up as " + backupName + ", rebuilt"),
              loaded.value().backupNote.value_or("(none)"));
    EXPECT_EQ("the earlier one", readFile(temp / backupName));
}

}  // namespace
}  // namespace morlune::test
