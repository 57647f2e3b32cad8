/*
 * Checks the list of what the install created, through its whole life on the real file system:
 * read back with load(), written with save() or saveAhead(), and finally used by sweep() to take
 * things away. The fixture puts the desktop's data folder outside the home, so both forms of entry
 * occur, relative for the home and absolute for the data folder. The record lies in the Claude
 * folder, which the fixture makes first, so whether that folder goes with the record depends on
 * its being listed too.
 */
#include "domain/InstallRecord.h"

#include <gtest/gtest.h>

#include "support/RealSystem.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

class InstallRecordTest : public testing::Test {
  protected:
    InstallRecordTest() { fs::create_directories(paths.claudeDir()); }

    // The record as read back; "none" when there is none.
    std::string loaded() {
        // Asks the record about five fixed paths, of which only the first three lie in the
        // install's own trees. The result follows this probing order, not the order in the file. A
        // record that holds none of them gives "", which is different from "none".
        const auto record = InstallRecord::load(system, paths);
        if (!record) return "none";
        std::string held;
        for (const fs::path& path : {home / "a", home / "a" / "b", temp / "data" / "icons",
                                     fs::path("/etc/passwd"), temp / "outside"})
            if (record->holds(path)) held += (held.empty() ? "" : " ") + relative(path);
        return held;
    }
    // Shortens paths below the temporary folder and leaves others whole: from there /etc/passwd
    // would begin with "..", so it is shown as it is.
    std::string relative(const fs::path& path) const {
        return path.is_absolute() &&
                       !path.lexically_relative(temp.path()).string().starts_with("..")
                   ? path.lexically_relative(temp.path()).string()
                   : path.string();
    }

    TempFolder temp;
    const fs::path home = temp / "home";
    // The desktop's data folder lies outside the home, as XDG_DATA_HOME may put it.
    InstallPaths paths{.applications = temp / "Applications",
                       .home = home,
                       .isSandboxed = false,
                       .xdgDataHome = temp / "data",
                       .xdgConfigHome = {}};
    System& system = test::realSystem();
};

// Only what lies in the install's own trees is taken from the file, whatever else it says.
TEST_F(InstallRecordTest, LoadsOnlyEntriesInsideTheInstallsOwnTrees) {
    const std::string data = (temp / "data" / "icons").string();
    // From the home, "../outside" and "a/../../outside" both come to the outside folder that
    // loaded() asks about, so an entry wrongly let in would show up in held.
    const struct {
        const char* name;
        std::string file;  // none written when empty
        std::string held;
    } cases[] = {
        {"no record", "", "none"},
        {"not JSON", "created: a", "none"},
        {"not an object", R"(["a"])", "none"},
        {"no list of what was created", R"({"made": ["a"]})", "none"},
        {"the list not a list", R"({"created": "a"})", "none"},
        {"an empty list", R"({"created": []})", ""},
        {"home entries relative, the desktop's absolute",
         R"({"created": ["a", "a/b", ")" + data + R"("]})", "home/a home/a/b data/icons"},
        {"entries climbing out, absolute elsewhere, odd or not text: left out",
         R"({"created": ["../outside", "a/../../outside", "/etc/passwd", "./a", "", 7, null,
                         ")" +
             (temp / "outside").string() + R"(", "a"]})",
         "home/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the record of the row before, so that a row with an empty file really has none.
        fs::remove(InstallRecord::location(paths));
        if (!c.file.empty()) writeFile(InstallRecord::location(paths), c.file);
        // In the last row the good "a" comes after all the bad entries and must still be held: a
        // bad entry is skipped and does not spoil the list.
        EXPECT_EQ(c.held, loaded());
    }
}

TEST_F(InstallRecordTest, SavingKeepsWhatIsStillThereAndSavingAheadKeepsAll) {
    fs::create_directories(home / "a" / "b");
    fs::create_directories(temp / "data" / "icons");
    InstallRecord record;
    record.add({home / "a", home / "a" / "b", temp / "data" / "icons"});
    ASSERT_TRUE(record.save(system, paths).ok());
    EXPECT_EQ("home/a home/a/b data/icons", loaded());
    EXPECT_EQ(R"({
  "created": [
    ")" + (temp / "data" / "icons").string() +
                  R"(",
    "a",
    "a/b"
  ]
}
)",
              readFile(InstallRecord::location(paths)))
        << "home entries are written relative to it";

    // Only the folder goes; the record in memory still lists a/b, which lets the two ways of
    // saving differ.
    fs::remove_all(home / "a" / "b");
    ASSERT_TRUE(record.saveAhead(system, paths).ok());
    EXPECT_EQ("home/a home/a/b data/icons", loaded()) << "ahead: what is not there yet stays";
    // save() looks at the disk and drops a/b, while saveAhead() kept it so that items can be
    // recorded before they are made.
    ASSERT_TRUE(record.save(system, paths).ok());
    EXPECT_EQ("home/a data/icons", loaded());
    EXPECT_TRUE(record.holdsAll({home / "a"}));
    // Asked of the object itself, not of the file: save() has forgotten a/b in memory as well, and
    // one missing path is enough for holdsAll() to say no.
    EXPECT_FALSE(record.holdsAll({home / "a", home / "a" / "b"}));
}

// The sweep takes away, deepest first, what the install created and now holds nothing, the
// record last, and leaves everything the user had or put inside.
TEST_F(InstallRecordTest, SweepsWhatTheInstallCreatedAndNowHoldsNothing) {
    using Tree = std::map<std::string, std::string>;
    const struct {
        const char* name;
        Tree before;                       // relative to the home; a folder ends with "/"
        std::vector<std::string> created;  // relative to the home
        Tree after;
    } cases[] = {
        {"empty folders it made, nested", {{"a/b/c/", ""}}, {"a", "a/b", "a/b/c"}, {}},
        {"a folder it made that the user filled stays",
         {{"a/b/", ""}, {"a/mine", "the user's"}},
         {"a", "a/b"},
         {{"a", "/"}, {"a/mine", "the user's"}}},
        {"an empty folder the user had stays", {{"a/", ""}}, {}, {{"a", "/"}}},
        {"config documents left empty go, ones with content stay",
         {{"x/empty.json", "{}\n"},
          {"x/list.json", " [ ] "},
          {"x/kept.json", R"({"k": 1})"},
          {"x/text", ""}},
         {"x", "x/empty.json", "x/list.json", "x/kept.json", "x/text"},
         {{"x", "/"}, {"x/kept.json", R"({"k": 1})"}, {"x/text", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home);
        fs::create_directories(paths.claudeDir());
        // The tree is built before the record is saved, because save() would drop entries for
        // items that are not there yet.
        for (const auto& [item, content] : c.before)
            if (item.ends_with("/"))
                fs::create_directories(home / item);
            else
                writeFile(home / item, content);
        InstallRecord record;
        // The Claude folder is listed as created in every row, so it goes once the record in it is
        // gone, and no expected tree mentions it.
        std::set<fs::path> created{paths.claudeDir()};
        for (const auto& item : c.created) created.insert(home / item);
        record.add(created);
        ASSERT_TRUE(record.save(system, paths).ok());
        // Order decides the nested row: a/b is empty only after a/b/c has gone, and a only after
        // a/b. In the last row "{}" and "[]" count as empty whatever white space surrounds them,
        // but the zero-byte x/text stays, and with it and kept.json inside, x stays too.
        record.sweep(system, paths);
        EXPECT_EQ(c.after, treeOf(home)) << "the record, and the folder that held only it, go";
    }
}

// The fixture made the Claude folder and nothing was added to this record, so it counts as the
// user's: sweep() removes the record file but not the folder, even though it is now empty.
TEST_F(InstallRecordTest, AFolderTheUserHadThatHeldOnlyTheRecordStays) {
    InstallRecord record;
    ASSERT_TRUE(record.save(system, paths).ok());
    record.sweep(system, paths);
    EXPECT_EQ((std::map<std::string, std::string>{{".claude", "/"}}), treeOf(home));
}

}  // namespace
}  // namespace morlune::test
