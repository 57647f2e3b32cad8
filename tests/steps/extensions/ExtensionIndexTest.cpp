/*
 * Checks how reindexExtensions edits an editor's extensions.json: with an entry it drops our old
 * entries and appends the new one, without an entry it only drops them. The outcome has three
 * forms: none when there was nothing to do, a refusal or error, or ok after a rewrite. Index
 * supplies a sandbox, the paths and a matching entry, and the tests compare the file and its
 * folder before and after. Conditions that would spoil the test process, such as giving up root or
 * a file size limit, are set in a forked child through answerInChild.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "steps/extensions/Sandbox.h"
#include "support/RequiresRoot.h"

namespace morlune::test {
namespace {

using nlohmann::json;

// Runs `work` in a child process that `restrict` has first limited; the child's answer, or none
// when it could not be limited or did not exit normally.
std::optional<bool> answerInChild(const std::function<bool()>& restrict,
                                  const std::function<bool()>& work) {
    // The exit code carries the answer: 0 for true, 1 for false, 2 when the limits could not be
    // set. _exit keeps the child from running the exit handlers and flushing the buffers it
    // inherited from the test.
    const pid_t child = fork();
    if (child == 0) _exit(!restrict() ? 2 : work() ? 0 : 1);
    int status = 0;
    // The failed fork is tested first, since waitpid with -1 would wait for any child. The exit
    // status means something only once WIFEXITED holds.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// The index was rewritten as asked.
bool rewritten(const std::optional<Reindexing>& outcome) {
    // No outcome means that nothing was written, so it counts as false just like a refusal.
    return outcome && outcome->ok();
}

// The members are built in the order they are declared: the folder needs the box, and the file and
// the entry need the folder.
struct Index {
    Sandbox box;
    fs::path folder = box.home() / ".vscode" / "extensions";
    fs::path file = folder / "extensions.json";
    IndexEntry entry{"morlune.focus", "1.2.3", folder / "morlune.focus-1.2.3"};

    json expectedEntry() const {
        // The order of the keys does not matter here, because nlohmann::json keeps object keys
        // sorted.
        return {{"identifier", {{"id", "morlune.focus"}}},
                {"version", "1.2.3"},
                {"location", {{"$mid", 1}, {"path", entry.dir.string()}, {"scheme", "file"}}},
                {"relativeLocation", "morlune.focus-1.2.3"}};
    }
};

TEST(ExtensionIndex, KeepsEveryOtherElementInOrderAndAppendsOneEntry) {
    // Two hundred levels must still be accepted; the refusal test below uses a hundred thousand.
    const std::string nested = std::string(200, '[') + std::string(200, ']');
    // The numbers sit at the edges: the largest unsigned and the smallest signed 64-bit integer,
    // fractions that need a double, and 2.0, which must not come back as 2.
    const std::string first =
        R"({"identifier": {"id": "someone.first"}, "version": "1.0.0",
            "metadata": {"installedTimestamp": 1700000000123, "size": 18446744073709551615,
                         "offset": -9223372036854775808, "ratio": 0.1, "tiny": 1.5e-300,
                         "whole": 2.0, "flags": [true, false, null], "nested": )" +
        nested + "}}";
    const std::string second =
        R"({"identifier": {"id": "someone.second"}, "name": "caf\u00e9 中文 \ud83d\ude00",
            "escaped": "tab\tquote\"slash\\nul\u0000"})";
    // Near misses stay in the list: an identifier that is a bare string, an id that is a number,
    // one with capitals, and our id under the key "name".
    const std::vector<std::string> others = {
        first,
        R"({"identifier": "morlune.focus"})",
        R"({"identifier": {"id": 7}})",
        R"({"identifier": {"id": "Morlune.Focus"}})",
        R"({"identifier": {"name": "morlune.focus"}})",
        second,
        R"({"version": "no identifier"})",
    };
    std::string listed = "[\n";
    listed += R"({"identifier": {"id": "morlune.focus"}, "version": "0.0.5"},)";
    // Ours are mixed in at the front, after the third and after the fifth element. Three entries
    // therefore go, the seven others stay, and one is appended, which makes eight.
    for (size_t i = 0; i < others.size(); ++i) {
        listed += others[i] + ",\n";
        if (i == 2) listed += R"({"identifier": {"id": "quillhaven.focus"}},)";
        if (i == 4) listed += R"({"identifier": {"id": "morlune.focus"}, "version": "0.0.7"},)";
    }
    // The loop leaves ",\n" after the last element; those two characters must go, as a trailing
    // comma is refused.
    listed.resize(listed.size() - 2);
    listed += "\n]";
    Index index;
    writeFile(index.file, listed);

    ASSERT_TRUE(rewritten(reindexExtensions(index.box.system, index.folder, index.entry)));

    json expected = json::array();
    for (const auto& other : others) expected.push_back(json::parse(other));
    expected.push_back(index.expectedEntry());
    const std::string written = readFile(index.file);
    const json reread = json::parse(written);
    // Compared as text, so that a number that changed its type or precision shows.
    EXPECT_EQ(expected.dump(), reread.dump());
    EXPECT_EQ(reread.dump(), written) << "written compact";
}

TEST(ExtensionIndex, RefusesWhatIsNotAnIndexAndLeavesItAsItWas) {
    // Well-formed JSON, so the depth alone is the reason to refuse it.
    const std::string tooDeep =
        R"([{"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}]";
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty file", ""},
        {"object", R"({"identifier": {"id": "morlune.focus"}})"},
        {"null", "null"},
        {"number element", R"([{"identifier": {"id": "a.b"}}, 1])"},
        {"array element", "[{}, []]"},
        {"text after the array", "[{}] []"},
        {"trailing comma", R"([{"a": 1},])"},
        {"comment", "// editors\n[]"},
        {"not UTF-8 in a string", "[{\"name\": \"caf\xe9\"}]"},
        {"not UTF-8 outside strings", "[{}\xff]"},
        {"lone surrogate", R"([{"name": "\ud800"}])"},
        {"nested too deep", tooDeep},
    };
    for (const auto& c : cases) {
        for (const bool adding : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (adding ? ", adding" : ", removing"));
            Index index;
            writeFile(index.file, c.content);
            const auto outcome = reindexExtensions(
                index.box.system, index.folder, adding ? std::optional(index.entry) : std::nullopt);
            // Not an index: nothing of ours to take out of it, and nothing to add to it.
            if (adding) {
                ASSERT_TRUE(outcome.has_value());
                EXPECT_EQ(IndexRefusal::notAList, outcome->refusal);
                EXPECT_FALSE(outcome->ok());
            } else {
                EXPECT_FALSE(outcome.has_value());
            }
            // Compared byte for byte; the folder listing then shows that no temporary file stayed
            // behind.
            EXPECT_EQ(c.content, readFile(index.file));
            EXPECT_EQ(std::vector<std::string>{"extensions.json"}, namesIn(index.folder));
        }
    }
}

TEST(ExtensionIndex, MissingIndex) {
    Index index;
    // Nothing to remove from, so nothing is made.
    EXPECT_EQ(std::nullopt, reindexExtensions(index.box.system, index.folder, std::nullopt));
    EXPECT_FALSE(fs::exists(index.folder));
    // A plain file in place of the folder: looking below it fails in another way than a missing
    // folder does, yet it too means that there is nothing to remove.
    writeFile(index.folder.parent_path() / "extensions-file", "");
    EXPECT_EQ(std::nullopt,
              reindexExtensions(index.box.system, index.folder.parent_path() / "extensions-file",
                                std::nullopt));
    fs::create_directories(index.folder);
    EXPECT_EQ(std::nullopt, reindexExtensions(index.box.system, index.folder, std::nullopt));
    EXPECT_TRUE(namesIn(index.folder).empty());

    // With an entry to add, a missing index is started as a list of one.
    EXPECT_TRUE(rewritten(reindexExtensions(index.box.system, index.folder, index.entry)));
    EXPECT_EQ(json::array({index.expectedEntry()}).dump(),
              json::parse(readFile(index.file)).dump());
}

TEST(ExtensionIndex, WithoutAnEntryRewritesOnlyAnIndexThatListsOurs) {
    Index index;
    const std::string others =
        R"([{"identifier": {"id": "a.b"}, "version": "1"}, {"identifier": {"id": "c.d"}}])";
    // Cuts the outer brackets off, so that our entry can be put in the same list, and spreads the
    // list over lines, so that the compact result differs from the input.
    writeFile(index.file, "[\n  " + others.substr(1, others.size() - 2) +
                              R"(, {"identifier": {"id": "morlune.focus"}})" + "\n]\n");
    EXPECT_TRUE(rewritten(reindexExtensions(index.box.system, index.folder, std::nullopt)));
    EXPECT_EQ(json::parse(others).dump(), readFile(index.file));

    // Nothing of ours listed: the editor's file stays as it wrote it.
    writeFile(index.file, others);
    // The text has spaces after its colons and commas, so even a rewrite that kept all elements
    // would show in the next comparison.
    EXPECT_EQ(std::nullopt, reindexExtensions(index.box.system, index.folder, std::nullopt));
    EXPECT_EQ(others, readFile(index.file));

    // Ours listed beside a number a rewrite would change: ours stays, and the call says why.
    const std::string inexact =
        R"([{"identifier": {"id": "a.b"}, "size": 123456789012345678901234567890},)"
        R"( {"identifier": {"id": "morlune.focus"}}])";
    // Thirty digits do not fit in 64 bits; the parser would turn the number into a double and lose
    // digits on writing.
    writeFile(index.file, inexact);
    for (const bool adding : {true, false}) {
        const auto outcome = reindexExtensions(index.box.system, index.folder,
                                               adding ? std::optional(index.entry) : std::nullopt);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->ok());
        EXPECT_EQ(inexact, readFile(index.file));
    }
}

TEST(ExtensionIndex, EntryNamesTheFolderItself) {
    Index index;
    fs::create_directories(index.folder);
    // The empty last part leaves a trailing slash, and the filename of such a path is empty. Taken
    // as it is, it would give an empty relativeLocation.
    index.entry.dir = index.folder / "morlune.focus-1.2.3" / "";
    ASSERT_TRUE(rewritten(reindexExtensions(index.box.system, index.folder, index.entry)));
    const json written = json::parse(readFile(index.file));
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ((index.folder / "morlune.focus-1.2.3").string(), written[0]["location"]["path"]);
    EXPECT_EQ("morlune.focus-1.2.3", written[0]["relativeLocation"]);
}

// An index the installer cannot read still lists the user's other extensions.
TEST(ExtensionIndex, LeavesAnIndexItCannotReadAsItWas) {
    // Root is needed to change to another user, and could itself read the index whatever its
    // permissions say.
    MORLUNE_REQUIRES_ROOT();
    Index index;
    const std::string listed = R"([{"identifier":{"id":"someone.other"}}])";
    writeFile(index.file, listed);
    // The child may pass through every folder and write into the extensions folder, but may not
    // read the index itself.
    fs::permissions(index.box.temp.path(), fs::perms(0755));
    fs::permissions(index.folder, fs::perms::all);
    fs::permissions(index.file, fs::perms(0600));
    // The group goes first: once the user is no longer root, setgid would be refused.
    const auto asNobody = [] { return setgid(65534) == 0 && setuid(65534) == 0; };
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "adding" : "removing");
        // False is not the same as none here: none would mean that the child could not change its
        // user, and the test would have shown nothing.
        EXPECT_EQ(false, answerInChild(asNobody, [&] {
                      return rewritten(
                          reindexExtensions(index.box.system, index.folder,
                                            adding ? std::optional(index.entry) : std::nullopt));
                  }));
        EXPECT_EQ(listed, readFile(index.file));
        EXPECT_EQ(std::vector<std::string>{"extensions.json"}, namesIn(index.folder));
    }

    fs::remove(index.file);
    // A folder in place of the index fails to read even for root, so this part needs no child.
    fs::create_directory(index.file);
    const auto outcome = reindexExtensions(index.box.system, index.folder, index.entry);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(EISDIR, outcome->status.osError());
    EXPECT_TRUE(fs::is_directory(index.file));
}

TEST(ExtensionIndex, FailedWriteLeavesTheOldIndexWhole) {
    Index index;
    json listed = json::array();
    // Comes to about 7,700 bytes, well above the 4,096 that the child may write, so the write is
    // sure to break off.
    for (int i = 0; i < 200; ++i)
        listed.push_back({{"identifier", {{"id", "someone.ext" + std::to_string(i)}}}});
    writeFile(index.file, listed.dump());

    // The write stops part way through, as when the disk fills.
    const auto withLittleRoom = [] {
        // By default the signal would end the process at the limit. Ignored, it lets the write
        // fail with an error that the code under test has to handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    EXPECT_EQ(false, answerInChild(withLittleRoom, [&] {
                  return rewritten(reindexExtensions(index.box.system, index.folder, index.entry));
              }));
    // The old content survives because a half-written index never takes its place.
    EXPECT_EQ(listed.dump(), readFile(index.file));
    EXPECT_EQ(std::vector<std::string>{"extensions.json"}, namesIn(index.folder));

    // A folder name that is not UTF-8 cannot be written into JSON.
    index.entry.dir = index.folder / "morlune.focus-\xff";
    EXPECT_FALSE(rewritten(reindexExtensions(index.box.system, index.folder, index.entry)));
    EXPECT_EQ(listed.dump(), readFile(index.file));
}

}  // namespace
}  // namespace morlune::test
