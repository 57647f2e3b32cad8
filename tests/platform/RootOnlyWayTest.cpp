// Root changes files only in trees it alone controls, whatever another user arranges around
// them: folders of theirs, links into them, folders they may rename in, folders they make first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/posix/PosixSystem.h"
#include "support/OrdinaryUser.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// A change root might make in a tree, on `system`, around the tree's folder `at`.
struct Change {
    const char* name;
    std::function<Status(System& system, const fs::path& at)> make;
};

// One of each kind the seam offers, each on an item in `at` that exists (`existing`, a file) or
// not (anything else).
const std::vector<Change>& everyKindOfChange() {
    static const std::vector<Change> changes = {
        {"a new folder",
         [](System& s, const fs::path& at) { return s.makeFolder(at / "new/deeper"); }},
        {"a placed file",
         [](System& s, const fs::path& at) {
             return s.replaceFile(at / "placed", "root's", fs::perms(0644));
         }},
        {"a rewrite",
         [](System& s, const fs::path& at) {
             return s.writeFileAtomically(at / "existing", "root's");
         }},
        {"a new file",
         [](System& s, const fs::path& at) { return s.writeNewFile(at / "backup", "root's"); }},
        {"a copy",
         [](System& s, const fs::path& at) { return s.copy("/etc/passwd", at / "copied"); }},
        {"a rename",
         [](System& s, const fs::path& at) { return s.move(at / "existing", at / "moved"); }},
        {"a removal", [](System& s, const fs::path& at) { return s.remove(at / "existing", at); }},
        {"a mode",
         [](System& s, const fs::path& at) { return s.setMode(at / "existing", fs::perms(0600)); }},
        {"a lock",
         [](System& s, const fs::path& at) { return s.tryLockExclusively(at / ".lock").status(); }},
    };
    return changes;
}

class RootOnlyWay : public ::testing::Test {
  protected:
    void SetUp() override {
        MORLUNE_REQUIRES_ORDINARY_USER();
        user = ordinaryUser();
        // The user must reach the folders made below.
        fs::permissions(temp.path(), fs::perms(0755));
    }
    // Runs `command` with sh as the user, `$1`… standing for `paths`; its exit status.
    int asUser(const std::string& command, const std::vector<fs::path>& paths) const {
        return user->run(shellRunning(command, paths));
    }
    // A folder of the user's, with a file they wrote in it.
    fs::path usersFolder(const std::string& name) const {
        const fs::path folder = temp / name;
        fs::create_directories(folder);
        EXPECT_EQ(0, ::chown(folder.c_str(), user->uid, user->gid));
        EXPECT_EQ(0, asUser("echo mine > \"$1/existing\"", {folder}));
        return folder;
    }

    TempFolder temp;
    std::optional<OrdinaryUser> user;
    PosixSystem machine;
};

TEST_F(RootOnlyWay, NothingChangesBelowAFolderOthersMayRenameIn) {
    // Root's, but anyone may rename what is in it: the sandbox could be swapped at any moment.
    const fs::path shared = temp / "shared";
    const fs::path sandbox = shared / "sandbox";
    writeFile(sandbox / "existing", "root's own\n");
    fs::permissions(shared, fs::perms(0777));
    const auto before = snapshotOf(temp.path());
    for (const auto& change : everyKindOfChange()) {
        SCOPED_TRACE(change.name);
        EXPECT_EQ(EACCES, change.make(machine, sandbox).osError());
        EXPECT_EQ(before, snapshotOf(temp.path()));
    }
    // Sticky, the same folder keeps root's sandbox root's: there it is root's to change.
    fs::permissions(shared, fs::perms(01777));
    EXPECT_TRUE(machine.replaceFile(sandbox / "placed", "root's", fs::perms(0644)).ok());
}

TEST_F(RootOnlyWay, ALinkLeadsRootOnlyIntoTreesOfItsOwn) {
    const fs::path theirs = usersFolder("theirs");
    const fs::path home = temp / "root's home";
    writeFile(home / "dotfiles" / "existing", "root's own\n");
    fs::create_directories(home / "dotfiles" / "claude");
    // Root's own links, made by root, leading into the user's folder.
    for (const char* name : {".codex", ".claude", ".local"})
        fs::create_directory_symlink(theirs, home / name);
    fs::create_symlink(theirs / "existing", home / "config.json");
    const auto before = snapshotOf(theirs);
    for (const char* name : {".codex", ".claude", ".local"})
        for (const auto& change : everyKindOfChange()) {
            SCOPED_TRACE(std::string(name) + ": " + change.name);
            EXPECT_EQ(EACCES, change.make(machine, home / name).osError());
        }
    EXPECT_EQ(EACCES, machine.writeFileAtomically(home / "config.json", "root's").osError());
    EXPECT_EQ(EACCES, machine.setMode(home / "config.json", fs::perms(0600)).osError());
    EXPECT_EQ(before, snapshotOf(theirs));

    // Into root's own dotfiles, a link is followed, and stays a link.
    fs::create_directory_symlink("dotfiles/claude", home / ".claude-root");
    fs::create_symlink(home / "dotfiles" / "existing", home / "settings.json");
    EXPECT_TRUE(machine.writeFileAtomically(home / "settings.json", "new\n").ok());
    EXPECT_TRUE(machine.makeFolder(home / ".claude-root" / "hooks").ok());
    EXPECT_TRUE(
        machine
            .replaceFile(home / ".claude-root" / "hooks" / "a.sh", "#!/bin/sh\n", fs::perms(0755))
            .ok());
    EXPECT_TRUE(fs::is_symlink(home / "settings.json"));
    EXPECT_TRUE(fs::exists(home / "dotfiles" / "claude" / "hooks" / "a.sh"));
    std::ifstream rewritten(home / "dotfiles" / "existing");
    EXPECT_EQ("new\n", std::string(std::istreambuf_iterator<char>(rewritten), {}));
}

TEST_F(RootOnlyWay, AFolderAnotherUserMakesFirstIsNeverTrusted) {
    const fs::path sticky = temp / "tmp";
    fs::create_directories(sticky);
    fs::permissions(sticky, fs::perms(01777));
    const fs::path sandbox = sticky / "sandbox";
    // The user makes the sandbox in the moment between root finding it missing and making it.
    machine.beforeCreatingFolder = [&](const fs::path& folder) {
        if (folder == sandbox) {
            EXPECT_EQ(0, asUser("mkdir \"$1\"", {sandbox}));
        }
    };
    EXPECT_EQ(EACCES, machine.makeFolder(sandbox / "home" / ".claude").osError());
    EXPECT_TRUE(fs::is_empty(sandbox));
    struct stat info {};
    ASSERT_EQ(0, ::stat(sandbox.c_str(), &info));
    EXPECT_EQ(user->uid, info.st_uid);

    // Made by root, it is root's, and the user can neither rename nor replace it.
    machine.beforeCreatingFolder = {};
    const fs::path own = sticky / "own";
    EXPECT_TRUE(machine.makeFolder(own / "home").ok());
    EXPECT_NE(0, asUser("mv \"$1\" \"$2\" 2>/dev/null", {own, sticky / "moved"}));
    EXPECT_TRUE(machine.replaceFile(own / "home" / "file", "root's", fs::perms(0644)).ok());
}

TEST_F(RootOnlyWay, AFolderRootAlreadyWentThroughIsCheckedAgainAtEachChange) {
    // Root's run reached the sandbox once; then it comes into the user's hands, or anyone's.
    const fs::path sandbox = temp / "sandbox";
    ASSERT_TRUE(machine.makeFolder(sandbox).ok());
    ASSERT_TRUE(machine.replaceFile(sandbox / "first", "root's", fs::perms(0644)).ok());
    const std::vector<std::function<void()>> handedOver = {
        [&] { fs::permissions(sandbox, fs::perms(0777)); },
        [&] { ASSERT_EQ(0, ::chown(sandbox.c_str(), user->uid, user->gid)); },
    };
    for (const auto& handOver : handedOver) {
        handOver();
        const auto before = snapshotOf(temp.path());
        for (const auto& change : everyKindOfChange()) {
            SCOPED_TRACE(change.name);
            EXPECT_EQ(EACCES, change.make(machine, sandbox).osError());
            EXPECT_EQ(before, snapshotOf(temp.path()));
        }
        ASSERT_EQ(0, ::chown(sandbox.c_str(), 0, 0));
        fs::permissions(sandbox, fs::perms(0755));
    }
}

// Root's own changes to folders it went through before: the next change by the same name lands
// where that name leads now.
TEST(RootsOwnChanges, AreFollowedByTheNextChangeByName) {
    MORLUNE_REQUIRES_ROOT();
    TempFolder temp;
    const fs::path one = temp / "one";
    const fs::path two = temp / "two";
    const std::vector<Change> changes = {
        {"a rename", [&](System& s, const fs::path&) { return s.move(one, two); }},
        {"a swap",
         [&](System& s, const fs::path&) {
             EXPECT_TRUE(s.makeFolder(two / "inside").ok());
             return s.exchange(one, two);
         }},
        {"a removal", [&](System& s, const fs::path&) { return s.remove(one, temp.path()); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        PosixSystem machine;
        fs::remove_all(one);
        fs::remove_all(two);
        ASSERT_TRUE(machine.makeFolder(one / "deeper").ok());
        ASSERT_TRUE(machine.replaceFile(one / "deeper" / "before", "1", fs::perms(0644)).ok());
        ASSERT_TRUE(change.make(machine, temp.path()).ok());
        ASSERT_TRUE(machine.makeFolder(one / "deeper").ok());
        ASSERT_TRUE(machine.replaceFile(one / "deeper" / "after", "2", fs::perms(0644)).ok());
        EXPECT_EQ("2", readFile(one / "deeper" / "after"));
        EXPECT_FALSE(fs::exists(one / "deeper" / "before"));
        EXPECT_FALSE(fs::exists(two / "deeper" / "after"));
    }
}

}  // namespace
}  // namespace morlune::test
