// The dry run's machine: every change is seen by later reads, and none reaches the disk.
#include <gtest/gtest.h>

#include <functional>

#include "platform/DryRunSystem.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// The tree is written straight to the disk, past the dry run, and `before` keeps its state. The
// tests then make changes through `dry` and compare the disk with `before` at the end.
class DryRun : public ::testing::Test {
  protected:
    DryRun() {
        writeFile(temp / "a" / "file", "old");
        writeFile(temp / "a" / "sub" / "deep", "deep");
        before = snapshotOf(temp.path());
    }

    // Sorted, because a folder's listing has no fixed order. ASSERT cannot be used in a function
    // that returns a value, hence the check followed by an early return.
    std::vector<std::string> names(const fs::path& folder) {
        auto listed = dry.list(folder);
        EXPECT_TRUE(listed.ok()) << folder;
        if (!listed.ok()) return {};
        std::sort(listed.value().begin(), listed.value().end());
        return listed.value();
    }
    // A failed read gives its error number in angle brackets, so one comparison covers content and
    // failure alike.
    std::string read(const fs::path& path) {
        const auto bytes = dry.readFile(path);
        return bytes.ok() ? bytes.value() : "<" + std::to_string(bytes.status().osError()) + ">";
    }

    // The order matters: `system` needs the path of `temp`, and `dry` works on `system`, so each
    // is built after what it uses and destroyed before it.
    TempFolder temp;
    TestSystem system{temp.path()};
    DryRunSystem dry{system};
    std::map<std::string, std::string> before;
};

TEST_F(DryRun, ReadsSeeEveryChangeAndTheDiskNone) {
    const fs::path a = temp / "a", b = temp / "b", c = temp / "c";

    ASSERT_TRUE(dry.copy(a, b).ok());
    EXPECT_EQ("deep", read(b / "sub" / "deep"));
    ASSERT_TRUE(dry.writeFileAtomically(b / "file", "new").ok());
    EXPECT_EQ("new", read(b / "file"));
    EXPECT_EQ("old", read(a / "file"));  // a copy is a copy

    ASSERT_TRUE(dry.remove(a, temp.path()).ok());
    EXPECT_FALSE(dry.exists(a / "sub" / "deep"));
    // The second removal must see the first, though the folder is still on the disk.
    EXPECT_EQ(ENOENT, dry.remove(a, temp.path()).osError());
    // The name `a` is free again only in the dry run's view, and the move has to go by that view.
    ASSERT_TRUE(dry.move(b, a).ok());
    EXPECT_FALSE(dry.exists(b));
    EXPECT_EQ("new", read(a / "file"));
    EXPECT_EQ("deep", read(a / "sub" / "deep"));

    ASSERT_TRUE(dry.makeFolder(c / "d").ok());
    EXPECT_EQ(std::vector<std::string>{"d"}, names(c));
    EXPECT_EQ(EEXIST, dry.makeFolder(a / "file").osError());
    // After the exchange `a` holds the new folder "d", and `c` holds the tree with "file" and
    // "sub".
    ASSERT_TRUE(dry.exchange(a, c).ok());
    EXPECT_TRUE(dry.exists(a / "d"));
    EXPECT_EQ("new", read(c / "file"));
    // "deep" lies inside "sub", so the walk has to go down into folders.
    EXPECT_EQ((std::vector<std::string>{"deep", "file", "sub"}), [&] {
        std::vector<std::string> walked;
        for (const auto& item : dry.walk(c)) walked.push_back(item.filename());
        std::sort(walked.begin(), walked.end());
        return walked;
    }());

    // Writers keep their own rules.
    EXPECT_EQ(EEXIST, dry.writeNewFile(c / "file", "x").osError());
    EXPECT_EQ(EEXIST, dry.copy(a, c).osError());
    EXPECT_EQ(ENOENT, dry.replaceFile(temp / "none" / "f", "x", fs::perms::owner_all).osError());
    ASSERT_TRUE(dry.replaceFile(c / "script", "run", fs::perms::owner_all).ok());
    EXPECT_EQ(fs::perms::owner_all, dry.permissionsOf(c / "script"));
    EXPECT_TRUE(dry.isPlainFile(c / "script"));
    EXPECT_EQ("<21>", read(c / "sub"));  // EISDIR

    // `b` was moved away, so the view has `a` and `c`, while the disk still holds only the first
    // tree.
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), names(temp.path()));
    EXPECT_EQ(before, snapshotOf(temp.path()));
}

TEST_F(DryRun, AWriteThroughALinkChangesWhatItLeadsTo) {
    // The target is relative, so it is resolved from the folder the link lies in.
    fs::create_symlink("a/file", temp / "link");
    // Taken again, since the link was made after the fixture's snapshot.
    before = snapshotOf(temp.path());
    ASSERT_TRUE(dry.writeFileAtomically(temp / "link", "new").ok());
    // The write goes to the target and leaves the link a link.
    EXPECT_FALSE(dry.isPlainFile(temp / "link"));
    EXPECT_EQ("new", read(temp / "a" / "file"));
    EXPECT_EQ("new", read(temp / "link"));
    EXPECT_EQ(before, snapshotOf(temp.path()));
}

TEST_F(DryRun, ALinkLoopEndsTheWayAsOnTheDisk) {
    // Each link names the other, so following them never reaches a file. The write has to come to
    // an end all the same.
    fs::create_symlink("loop-b", temp / "loop-a");
    fs::create_symlink("loop-a", temp / "loop-b");
    EXPECT_TRUE(dry.writeFileAtomically(temp / "loop-a", "new").ok());
    // is_symlink looks at the link itself, so it works in a loop, and it asks the disk rather than
    // the dry run.
    EXPECT_TRUE(fs::is_symlink(temp / "loop-a"));
    EXPECT_TRUE(fs::is_symlink(temp / "loop-b"));
}

TEST_F(DryRun, ABatchWithAProtectedFilePlacesNoneOfIt) {
    writeFile(temp / "a" / "kept", "mine");
    // The read-only file comes second in the batch, so "new", which could be written, shows
    // whether anything is placed before the refusal.
    fs::permissions(temp / "a" / "kept", fs::perms(0444));
    const auto mode = fs::perms(0644);
    EXPECT_EQ(EACCES, dry.replaceFiles({{.path = temp / "a" / "new", .bytes = "x", .mode = mode},
                                        {.path = temp / "a" / "kept", .bytes = "y", .mode = mode}})
                          .osError());
    EXPECT_FALSE(dry.exists(temp / "a" / "new"));
    EXPECT_EQ("mine", read(temp / "a" / "kept"));
}

// A folder its flag seals refuses every change to its entries, root's too: each change fails in
// the dry run exactly as it does on the disk.
TEST_F(DryRun, FailsAsTheDiskDoesInAnImmutableFolder) {
    MORLUNE_REQUIRES_ROOT();
    const fs::path a = temp / "a", sealed = a / "sub";
    if (!setImmutable(sealed, true)) GTEST_SKIP() << "no immutable flag on this file system";
    // Each change takes the interface that both machines share, so the same call can run on
    // either.
    const std::function<Status(Files&)> changes[] = {
        [&](Files& f) { return f.writeFileAtomically(sealed / "deep", "new"); },
        [&](Files& f) { return f.replaceFile(sealed / "new", "x", fs::perms(0644)); },
        [&](Files& f) { return f.writeNewFile(sealed / "backup", "x"); },
        [&](Files& f) { return f.makeFolder(sealed / "x" / "y"); },
        [&](Files& f) { return f.copy(a / "file", sealed / "copy"); },
        [&](Files& f) { return f.move(sealed / "deep", a / "moved"); },
        [&](Files& f) { return f.remove(sealed / "deep", temp.path()); },
    };
    for (const auto& change : changes) {
        // The real change goes first and is refused, so the dry run starts from an unchanged disk.
        // The descriptions are compared as well, so that the message foretold is the one a real
        // run gives.
        const Status real = change(system), foreseen = change(dry);
        EXPECT_EQ(EPERM, real.osError()) << real.description();
        EXPECT_EQ(real.description(), foreseen.description());
    }
    // With the flag still on, the folder's entries could not be deleted afterwards.
    setImmutable(sealed, false);
    EXPECT_EQ(before, snapshotOf(temp.path()));
}

TEST_F(DryRun, OtherProcessesAreLeftAloneAndTheLockLeavesNoTrace) {
    // A canned answer for tools that are passed on to the system beneath.
    system.onTool = [](const std::string&, const std::vector<std::string>&) {
        return ToolRun{true, 0, "designated => x\n"};
    };
    // Taken as done where the real run could start the tool, and as not started where it could
    // not: a tool the machine lacks.
    const MachineLocations tools = machineIn(temp.path());
    // Only the file's presence matters: the script is never run, as the empty list of runs below
    // confirms.
    writeFile(tools.tccutil, "#!/bin/sh\n");
    fs::permissions(tools.tccutil, fs::perms(0755));
    EXPECT_EQ(0, dry.runTool(tools.tccutil, {"reset", "Accessibility", "x"}).exitStatus);
    fs::remove_all(tools.tccutil.parent_path());
    EXPECT_FALSE(dry.runTool(tools.tccutil, {"reset", "Accessibility", "x"}).started);
    EXPECT_TRUE(system.runsOf("tccutil").empty());
    // codesign only reads: its answer is the real one.
    EXPECT_EQ("designated => x\n", dry.askTool(tools.codesign, {"-d"}).output);
    EXPECT_TRUE(dry.launch(temp / "a", {}).ok());

    {
        // The inner block releases the lock before the snapshot is compared, so a lock file left
        // behind would show.
        auto lock = dry.tryLockExclusively(temp / "a" / ".lock");
        ASSERT_TRUE(lock.ok());
        // Taken for real: another installer has to wait.
        EXPECT_EQ(EWOULDBLOCK, system.tryLockExclusively(temp / "a" / ".lock").status().osError());
        // The folder for this lock does not exist. The dry run still grants the lock, and the
        // snapshot shows that no folder was made for it.
        auto nowhere = dry.tryLockExclusively(temp / "missing" / ".lock");
        EXPECT_TRUE(nowhere.ok());
    }
    EXPECT_EQ(before, snapshotOf(temp.path()));
}

}  // namespace
}  // namespace morlune::test
