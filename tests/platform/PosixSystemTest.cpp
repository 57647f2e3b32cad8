/*
 * Runs the real system object against real files, locks, tools and environment variables, and
 * checks the outcome on disk or in the returned status. Each file test works in its own
 * TempFolder, so the cases share no files; what they share is `real` and the process itself. That
 * is why the tests that set environment variables save the old values first, and why those that
 * need a second process or another user fork a child. Tests marked MORLUNE_REQUIRES_ROOT depend on
 * what root alone can do, such as giving a folder away.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "domain/UserLanguage.h"
#include "platform/System.h"
#include "support/Eventually.h"
#include "support/RealSystem.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

System& real = test::realSystem();

TEST(PosixSystem, CopyKeepsLinksModesAndAttributes) {
    TempFolder temp;
    const fs::path from = temp / "from", to = temp / "to";
    writeFile(from / "bin" / "tool", "#!/bin/sh\n");
    fs::permissions(from / "bin" / "tool", fs::perms(0750));
    fs::create_symlink("bin/tool", from / "link");
    // Leads nowhere, so a copy that followed links instead of recreating them would fail here or
    // lose it.
    fs::create_symlink("/nonexistent", from / "dangling");
    fs::create_directories(from / "Frameworks" / "empty");
    const std::string large(5'000'000, 'x');  // several rounds of the kernel's copy
    writeFile(from / "Frameworks" / "large", large);
    // Set on a folder, not a file: attributes have to be carried over for folders too. The ASSERT
    // makes a file system without user attributes fail here rather than at the comparison.
    ASSERT_EQ(0, ::setxattr((from / "bin").c_str(), "user.note", "v", 1, 0));

    ASSERT_TRUE(real.copy(from, to).ok());
    EXPECT_EQ("#!/bin/sh\n", readFile(to / "bin" / "tool"));
    EXPECT_EQ(large, readFile(to / "Frameworks" / "large"));
    EXPECT_TRUE(fs::is_directory(to / "Frameworks" / "empty"));
    EXPECT_EQ(fs::perms(0750), modeOf(to / "bin" / "tool"));
    EXPECT_EQ("bin/tool", fs::read_symlink(to / "link"));
    EXPECT_EQ("/nonexistent", fs::read_symlink(to / "dangling"));
    char value[4] = {};
    EXPECT_EQ(1, ::getxattr((to / "bin").c_str(), "user.note", value, sizeof value));

    // Something already there: refused, and left alone.
    const Status again = real.copy(from, to);
    EXPECT_EQ(EEXIST, again.osError());
    EXPECT_NE(std::string::npos, again.description().find(to.string()));
    EXPECT_EQ("#!/bin/sh\n", readFile(to / "bin" / "tool"));
}

TEST(PosixSystem, FailedCopyLeavesNothing) {
    TempFolder temp;
    writeFile(temp / "from" / "a", "a");
    // A fifo has no stored contents to copy, so the copy fails inside the tree, whichever entry it
    // comes to first.
    ASSERT_EQ(0, ::mkfifo((temp / "from" / "b-fifo").c_str(), 0644));
    EXPECT_FALSE(real.copy(temp / "from", temp / "to").ok());
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "to")));
}

TEST(PosixSystem, ReadFailuresSayWhy) {
    TempFolder temp;
    EXPECT_TRUE(real.readFile(temp / "missing").status().isNotFound());
    EXPECT_EQ(EISDIR, real.readFile(temp.path()).status().osError());
    EXPECT_FALSE(real.remove(temp / "missing", temp.path()).ok());
    EXPECT_FALSE(real.list(temp / "missing").ok());
}

TEST(PosixSystem, ReadsOnlyRegularFilesOfASaneSize) {
    TempFolder temp;
    ASSERT_EQ(0, ::mkfifo((temp / "pipe").c_str(), 0644));
    fs::create_symlink("/dev/zero", temp / "zeros");
    fs::create_symlink("pipe", temp / "to-pipe");
    { std::ofstream(temp / "huge").close(); }
    // One byte past the limit, the smallest size that has to be refused. Resizing sets the length
    // without writing the contents.
    fs::resize_file(temp / "huge", System::largestReadableFile + 1);
    writeFile(temp / "linked", "content");
    fs::create_symlink("linked", temp / "link");
    // A pipe nobody writes to would block a reader forever; these return at once.
    for (const char* name : {"pipe", "zeros", "to-pipe"}) {
        SCOPED_TRACE(name);
        const auto read = real.readFile(temp / name);
        EXPECT_EQ(EINVAL, read.status().osError());
        // The path in the message is the one asked for: `to-pipe` is reported under its own name,
        // not as `pipe`.
        EXPECT_EQ((temp / name).string() + ": not a regular file", read.status().description());
    }
    EXPECT_EQ(EFBIG, real.readFile(temp / "huge").status().osError());
    ASSERT_TRUE(real.readFile(temp / "link").ok());
    EXPECT_EQ("content", real.readFile(temp / "link").value());
}

TEST(PosixSystem, NewFilesArePrivateAndNeverReplaceAnything) {
    TempFolder temp;
    ASSERT_TRUE(real.writeNewFile(temp / "backup", "secret").ok());
    EXPECT_EQ("secret", readFile(temp / "backup"));
    EXPECT_EQ(fs::perms(0600), modeOf(temp / "backup"));

    writeFile(temp / "target", "theirs");
    fs::create_symlink("target", temp / "link");
    // An open that created files through links would make `nowhere` here, which the check further
    // down would find.
    fs::create_symlink("nowhere", temp / "dangling");
    for (const char* name : {"backup", "link", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EEXIST, real.writeNewFile(temp / name, "other").osError());
    }
    EXPECT_EQ("secret", readFile(temp / "backup"));
    EXPECT_EQ("theirs", readFile(temp / "target"));
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
    EXPECT_EQ((std::vector<std::string>{"backup", "dangling", "link", "target"}),
              namesIn(temp.path()));
}

TEST(PosixSystem, ReplacingAFileNeverLeavesTheNameEmpty) {
    TempFolder temp;
    writeFile(temp / "elsewhere", "keep");
    fs::create_symlink("elsewhere", temp / "script.sh");
    // A link in place is replaced by the file, not followed.
    ASSERT_TRUE(real.replaceFile(temp / "script.sh", "new", fs::perms(0755)).ok());
    EXPECT_FALSE(fs::is_symlink(temp / "script.sh"));
    EXPECT_EQ("new", readFile(temp / "script.sh"));
    EXPECT_EQ(fs::perms(0755), modeOf(temp / "script.sh"));
    EXPECT_EQ("keep", readFile(temp / "elsewhere"));
    EXPECT_EQ((std::vector<std::string>{"elsewhere", "script.sh"}), namesIn(temp.path()));
}

// The second argument of remove is the folder the removal must stay in. A link on the way is
// judged by where it leads: out of `home` gives EXDEV, staying inside is allowed, and climbing out
// with `..` is refused with EINVAL. A link as the last part is removed itself, without touching
// its target.
TEST(PosixSystem, ARemovalNeverLeavesItsFolderThroughALink) {
    TempFolder temp;
    const fs::path home = temp / "home", outside = temp / "outside";
    const auto fillOutside = [&] {
        writeFile(outside / "sub" / "precious", "mine");
        writeFile(outside / "conf.json", "{}");
        fs::create_directories(outside / "emptydir");
    };
    fillOutside();
    writeFile(home / "dotfiles" / "claude" / "hooks" / "morlune-status.sh", "#!/bin/sh\n");
    fs::create_symlink("dotfiles/claude", home / ".claude");
    fs::create_symlink(outside, home / "lnk");
    fs::create_symlink("../outside", home / "relative");
    const struct {
        const char* name;
        fs::path path;
        int osError;
    } cases[] = {
        {"through an absolute link out", home / "lnk" / "emptydir", EXDEV},
        {"a file through it", home / "lnk" / "conf.json", EXDEV},
        {"through a relative link out", home / "relative" / "sub", EXDEV},
        {"climbing out by name", home / ".." / "outside" / "sub", EINVAL},
        {"through a link that stays inside", home / ".claude" / "hooks" / "morlune-status.sh", 0},
        {"a link itself, not what it leads to", home / "lnk", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.osError, real.remove(c.path, home).osError());
    }
    EXPECT_FALSE(fs::exists(home / "dotfiles" / "claude" / "hooks" / "morlune-status.sh"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(home / "lnk")));
    EXPECT_EQ("mine", readFile(outside / "sub" / "precious"));
    EXPECT_TRUE(fs::exists(outside / "emptydir"));

    // A link swapped in and out while the removal walks: it never reaches what lies outside.
    std::atomic<bool> done = false;
    // Even flips point `flip` at the decoy inside `home`, odd ones at `outside`. Each link is
    // prepared as `flip.new` and renamed over the old one, so once the first is in place the name
    // is never missing between two targets.
    std::thread flipper([&] {
        const fs::path link = home / "flip", decoy = home / "decoy", staged = home / "flip.new";
        for (int flips = 0; !done; ++flips) {
            // Errors are expected, because the removals may delete `decoy/sub` while it is being
            // made; a failed flip is simply followed by the next.
            std::error_code ignored;
            fs::remove(staged, ignored);
            if (flips % 2) {
                fs::create_symlink(outside, staged, ignored);
            } else {
                fs::create_directories(decoy / "sub", ignored);
                fs::create_directory_symlink("decoy", staged, ignored);
            }
            fs::rename(staged, link, ignored);
        }
    });
    // The status is ignored since it depends on the moment: the removal may meet the decoy, the
    // link out or nothing. What counts is that the outside file survives.
    for (int round = 0; round < 2000; ++round) (void)real.remove(home / "flip" / "sub", home);
    done = true;
    flipper.join();
    EXPECT_EQ("mine", readFile(outside / "sub" / "precious"));
}

TEST(PosixSystem, ExchangeSwapsTwoTrees) {
    TempFolder temp;
    writeFile(temp / "a" / "f", "a");
    writeFile(temp / "b" / "f", "b");
    const Status swapped = real.exchange(temp / "a", temp / "b");
    // Swapping two names in one step needs support from the file system, so its absence skips the
    // test instead of failing it.
    if (swapped.osError() == ENOTSUP) GTEST_SKIP() << "this file system cannot swap";
    ASSERT_TRUE(swapped.ok()) << swapped.description();
    EXPECT_EQ("b", readFile(temp / "a" / "f"));
    EXPECT_EQ("a", readFile(temp / "b" / "f"));
    EXPECT_TRUE(real.exchange(temp / "a", temp / "missing").isNotFound());
}

TEST(PosixSystem, RemovesOnlyItsOwnOldTemporaries) {
    TempFolder temp;
    const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
    // Only the first name fits: a leading dot, then `.tmp-` and six characters at the end. The
    // others fall short of it, with five characters in `short`, no leading dot, `.json` after the
    // six, or no `.tmp-` at all.
    for (const char* name :
         {".settings.json.tmp-Ab12Cd", ".settings.json.tmp-short", "settings.json.tmp-Ab12Cd",
          ".settings.json.tmp-Ab12Cd.json", ".settings.json", "settings.json"})
        writeFile(temp / name, "x");
    // Its name fits, with six letters after the dash, but it is a folder and has to stay.
    fs::create_directories(temp / ".hooks.json.tmp-Folder");
    real.removeLeftoverTemporaries(temp.path(),
                                   std::chrono::system_clock::now() - std::chrono::hours(1));
    EXPECT_EQ(7u, namesIn(temp.path()).size()) << "nothing that new is touched";
    // A cutoff an hour ahead makes every entry old enough, so now name and kind decide.
    real.removeLeftoverTemporaries(temp.path(), later);
    EXPECT_EQ((std::vector<std::string>{
                  ".hooks.json.tmp-Folder", ".settings.json", ".settings.json.tmp-Ab12Cd.json",
                  ".settings.json.tmp-short", "settings.json", "settings.json.tmp-Ab12Cd"}),
              namesIn(temp.path()));
}

TEST(PosixSystem, OneLockHolderAtATimeAndNothingLeftBehind) {
    TempFolder temp;
    const fs::path file = temp / ".lock";
    {
        // Held until the end of this block; letting it go also removes the lock file, as checked
        // after it.
        auto first = real.tryLockExclusively(file);
        ASSERT_TRUE(first.ok()) << first.status().description();
        // Another process is refused while the first holds it.
        const pid_t child = fork();
        // _exit ends the child without running destructors, so it does not delete the parent's
        // temporary folder or let go of its lock.
        if (child == 0)
            _exit(real.tryLockExclusively(file).status().osError() == EWOULDBLOCK ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(real.tryLockExclusively(file).ok());
    EXPECT_TRUE(real.tryLockExclusively(temp / "missing" / ".lock").status().isNotFound());
}

// A child process's exit status: 0 when `body` returned true.
int statusOfChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // -1 stands for a child killed by a signal, which no exit status can be mistaken for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixSystem, RootTakesNoLockInAUsersFolder) {
    MORLUNE_REQUIRES_ROOT();
    TempFolder temp;
    fs::permissions(temp.path(), fs::perms(0755));
    const fs::path home = temp / "home";
    fs::create_directories(home);
    ASSERT_EQ(0, ::chown(home.c_str(), 65534, 65534));
    const fs::path file = home / ".morlune-installer.lock";
    const auto lock = real.tryLockExclusively(file);
    EXPECT_EQ(EACCES, lock.status().osError());
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    // The user's own run takes it.
    EXPECT_EQ(0, statusOfChild([&] {
                  // The group goes first: after setuid the process no longer has the right to
                  // change it. This happens in a child because the test itself could not become
                  // root again.
                  return ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                         real.tryLockExclusively(file).ok();
              }));
}

TEST(PosixSystem, AtomicWriteKeepsModeAndLinks) {
    TempFolder temp;
    const fs::path real_file = temp / "dotfiles" / "settings.json";
    writeFile(real_file, "old");
    fs::permissions(real_file, fs::perms(0600));
    const fs::path link = temp / "settings.json";
    fs::create_symlink(real_file, link);

    ASSERT_TRUE(real.writeFileAtomically(link, "new").ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ("new", readFile(real_file));
    EXPECT_EQ(fs::perms(0600), modeOf(real_file));
    EXPECT_EQ((std::vector<std::string>{"settings.json"}), namesIn(temp / "dotfiles"));

    // A new file gets the usual mode.
    ASSERT_TRUE(real.writeFileAtomically(temp / "fresh.json", "{}").ok());
    EXPECT_EQ("{}", readFile(temp / "fresh.json"));
}

TEST(PosixSystem, FailedAtomicWriteLeavesTheOldFile) {
    MORLUNE_REQUIRES_ROOT();
    TempFolder temp;
    const fs::path file = temp / "folder" / "index.json";
    writeFile(file, "old");
    // Permission bits do not stop root, so the folder is made immutable to have the write fail.
    ASSERT_TRUE(setImmutable(temp / "folder", true));
    const Status written = real.writeFileAtomically(file, "new");
    // Undone before the checks, so that the temporary folder can be deleted whatever they find.
    setImmutable(temp / "folder", false);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(std::string::npos, written.description().find(file.string()));
    EXPECT_EQ("old", readFile(file));
    EXPECT_EQ((std::vector<std::string>{"index.json"}), namesIn(temp / "folder"));

    // A folder in the way is not written over.
    fs::create_directories(temp / "dir.json");
    EXPECT_FALSE(real.writeFileAtomically(temp / "dir.json", "x").ok());
}

TEST(PosixSystem, RunsTools) {
    // Only standard output is captured, so `err` is absent, and an exit status of 3 still counts
    // as a started tool.
    const ToolRun printed = real.askTool("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_TRUE(printed.started);
    EXPECT_EQ(3, printed.exitStatus);
    EXPECT_EQ("out\n", printed.output);
    EXPECT_EQ("", real.runTool("/bin/echo", {"quiet"}).output);
    EXPECT_FALSE(real.askTool("/nonexistent/tool", {}).started);
}

TEST(PosixSystem, PreferredLanguagesFromTheLocale) {
    // A null field leaves its variable unset. LC_ALL and LC_MESSAGES come before LANG, and an
    // empty LANGUAGE is passed over. `zh_TW:en_US` becomes `zh-TW` and `en-US`: the list is split
    // at the colon, the underscore turns into a hyphen, and an encoding such as `.UTF-8` is
    // dropped. C and POSIX name no language, and `LC_ALL=POSIX` ends the search, so LANG is not
    // asked after it.
    struct Case {
        const char* name;
        const char *language, *all, *messages, *lang;
        std::vector<std::string> expected;
    } cases[] = {
        {"LANG", nullptr, nullptr, nullptr, "zh_CN.UTF-8", {"zh-CN"}},
        {"LANGUAGE list", "zh_TW:en_US", nullptr, nullptr, "C", {"zh-TW", "en-US"}},
        {"LC_ALL before LANG", nullptr, "en_US.UTF-8", nullptr, "zh_CN.UTF-8", {"en-US"}},
        {"LC_MESSAGES", nullptr, nullptr, "zh_HK", "en_GB", {"zh-HK"}},
        {"C", nullptr, nullptr, nullptr, "C.UTF-8", {}},
        {"POSIX", nullptr, "POSIX", nullptr, "zh_CN", {}},
        {"nothing", nullptr, nullptr, nullptr, nullptr, {}},
        {"empty LANGUAGE is skipped", "", nullptr, nullptr, "zh_SG.GB2312", {"zh-SG"}},
    };
    const Environment saved = real.environment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value] : {std::pair{"LANGUAGE", c.language},
                                          {"LC_ALL", c.all},
                                          {"LC_MESSAGES", c.messages},
                                          {"LANG", c.lang}})
            value ? setenv(name, value, 1) : unsetenv(name);
        EXPECT_EQ(c.expected, preferredLanguagesIn(real.environment()));
    }
    // A variable that was unset before is unset again, not left empty, so later tests see the
    // environment as it was.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto found = saved.find(name);
        found != saved.end() ? setenv(name, found->second.c_str(), 1) : unsetenv(name);
    }
}

TEST(PosixSystem, HomeFromTheEnvironmentWhenAbsolute) {
    const Environment saved = real.environment();
    setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ("/somewhere/else", real.home());
    setenv("HOME", "relative", 1);
    // A relative HOME is not used; some absolute path is returned in its place.
    EXPECT_TRUE(real.home().is_absolute());
    setenv("HOME", saved.count("HOME") ? saved.at("HOME").c_str() : "/root", 1);
}

}  // namespace
}  // namespace morlune::test
