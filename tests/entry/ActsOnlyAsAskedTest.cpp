// The installer acts only for whom it runs and on what it was asked: arguments it does not know,
// root in a tree of another user's, links planted in the home, files the user protected.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// Starts the built installer with runInstaller and judges it by exit status, by both output
// streams and by what is on disk afterwards. A test lays out a tree below the temporary folder,
// takes a snapshot where nothing may change, runs the program and compares. The expected statuses
// are 0 for a run that did its work, 1 for one in which something failed or stayed behind, and 2
// for a refusal. The tests with a second account prepare their trees as root through the helpers
// here, and read ordinaryUser() after MORLUNE_REQUIRES_ORDINARY_USER.
class ActsOnlyAsAsked : public ::testing::Test {
  protected:
    ActsOnlyAsAsked() {
        // An ordinary user must be able to reach the folders made below.
        fs::permissions(temp.path(), fs::perms(0755));
        // Until here `scratch` is a path without a folder: its initializer, which runs before this
        // body, merely joins two names. The runs below are handed it for their output, so it has
        // to exist before the first one.
        fs::create_directories(scratch);
    }
    // Makes `folder` and gives it to `account`.
    static void giveTo(const fs::path& folder, const OrdinaryUser& account) {
        // Folders missing on the way to `folder` are made too but stay root's, since the chown
        // reaches the last one alone. giveTo(elsewhere / "emptydir", user), for example, leaves
        // `elsewhere` with root until giveTreeTo follows.
        fs::create_directories(folder);
        // Giving a folder away takes root. A failed ASSERT leaves this helper, not the test that
        // called it: the test is marked as failed and goes on.
        ASSERT_EQ(0, ::chown(folder.c_str(), account.uid, account.gid));
    }
    static void giveTreeTo(const fs::path& folder, const OrdinaryUser& account) {
        giveTo(folder, account);
        // The iterator does not descend through links to folders, and lchown changes a link itself
        // instead of its target. So a planted link changes hands while the file behind it, such as
        // root's secret.json, keeps its owner.
        for (const auto& item : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(0, ::lchown(item.path().c_str(), account.uid, account.gid));
    }
    // The target is stored as given and need not exist. A relative one counts from the link's own
    // folder: "dotfiles/claude" at home/.claude leads to home/dotfiles/claude. The link's name
    // must be free, or create_symlink throws. Parent folders made here stay root's until a caller
    // hands them on.
    static void plant(const fs::path& link, const fs::path& target, const OrdinaryUser& account) {
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);
        ASSERT_EQ(0, ::lchown(link.c_str(), account.uid, account.gid));
    }

    TempFolder temp;
    // Built from `temp` and therefore declared after it: members are initialized in the order of
    // their declaration.
    fs::path scratch = temp / "scratch";
};

// The command line and the variables together: what is asked runs, what is unclear or
// contradicts itself is refused with one line on standard error before anything is made.
TEST_F(ActsOnlyAsAsked, ArgumentsAndVariablesAreAnsweredOrRefusedAndNothingIsTouched) {
    // Just a name; the test makes neither it nor the home. If one of them exists after a run, the
    // installer made it, which is how a refusal that came too late would show.
    const fs::path root = temp / "sandbox";
    const fs::path app = root / "Applications" / "Morlune.app";
    // Asks for a run without a window where no verb does so already. Cases that leave out both the
    // verb and this variable reach the answers meant for a start with a window, as
    // MORLUNE_INSTALL_DRYRUN=1 alone does with "a dry run has no window".
    const std::string headless = "MORLUNE_INSTALL_HEADLESS=1";
    // `refused` stands for status 2, the other three for 0. The app must exist after `installed`
    // and after no other outcome. `refused` and `answered` demand in addition that neither the
    // sandbox nor the home was made; `notInstalled`, for uninstalls and dry runs, leaves that
    // open.
    enum Outcome { refused, answered, installed, notInstalled };
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> variables;
        Outcome outcome;
        std::string out;  // what standard output starts with ("" for nothing at all)
        std::string err;  // a part of standard error ("" for nothing at all)
    } cases[] = {
        {"--help", {"--help"}, {}, answered, "Usage: morlune-installer", ""},
        {"-h", {"-h"}, {}, answered, "Usage: morlune-installer", ""},
        {"--version", {"--version"}, {}, answered, "morlune-installer 1.0\n", ""},
        {"an unknown option", {"--uninstall"}, {}, refused, "", "unknown argument \"--uninstall\""},
        {"a verb in capitals", {"Install"}, {}, refused, "", "unknown argument \"Install\""},
        {"--help and more", {"--help", "now"}, {}, refused, "", "unknown argument \"now\""},
        {"two verbs", {"install", "uninstall"}, {}, refused, "", "install contradicts uninstall"},
        {"a verb runs without a window", {"install"}, {}, installed, "root: ", ""},
        {"the verb again", {"install", "install"}, {}, installed, "root: ", ""},
        {"the verb and the variable agree",
         {"uninstall"},
         {"MORLUNE_INSTALL_ACTION=uninstall"},
         notInstalled,
         "root: ",
         ""},
        {"the verb against the variable",
         {"install"},
         {"MORLUNE_INSTALL_ACTION=uninstall"},
         refused,
         "",
         "install contradicts MORLUNE_INSTALL_ACTION=uninstall"},
        {"the other verb against the variable",
         {"uninstall"},
         {headless, "MORLUNE_INSTALL_ACTION=install"},
         refused,
         "",
         "uninstall contradicts MORLUNE_INSTALL_ACTION=install"},
        {"status against the variable",
         {"status"},
         {"MORLUNE_INSTALL_ACTION=install"},
         refused,
         "",
         "status contradicts MORLUNE_INSTALL_ACTION=install"},
        {"an empty action installs",
         {},
         {headless, "MORLUNE_INSTALL_ACTION="},
         installed,
         "root: ",
         ""},
        {"an empty action beside a verb",
         {"uninstall"},
         {"MORLUNE_INSTALL_ACTION="},
         notInstalled,
         "root: ",
         ""},
        {"Uninstall with a capital",
         {},
         {headless, "MORLUNE_INSTALL_ACTION=Uninstall"},
         refused,
         "",
         "MORLUNE_INSTALL_ACTION must be \"install\" or \"uninstall\", not \"Uninstall\""},
        {"remove", {}, {headless, "MORLUNE_INSTALL_ACTION=remove"}, refused, "", "not \"remove\""},
        {"a space before",
         {},
         {headless, "MORLUNE_INSTALL_ACTION= uninstall"},
         refused,
         "",
         "not \" uninstall\""},
        {"remove, with a window",
         {},
         {"MORLUNE_INSTALL_ACTION=remove"},
         refused,
         "",
         "not \"remove\""},
        {"remove beside a verb",
         {"install"},
         {"MORLUNE_INSTALL_ACTION=remove"},
         refused,
         "",
         "not \"remove\""},
        {"--dry-run against the variable",
         {"install", "--dry-run"},
         {"MORLUNE_INSTALL_DRYRUN=0"},
         refused,
         "",
         "--dry-run contradicts MORLUNE_INSTALL_DRYRUN=0"},
        {"--dry-run",
         {"install", "--dry-run"},
         {"MORLUNE_INSTALL_DRYRUN=1"},
         notInstalled,
         "root: ",
         ""},
        {"--dry-run before the verb", {"--dry-run", "install"}, {}, notInstalled, "root: ", ""},
        {"--dry-run with the variable", {"--dry-run"}, {headless}, notInstalled, "root: ", ""},
        {"--json against the variable",
         {"install", "--json"},
         {"MORLUNE_INSTALL_REPORT=text"},
         refused,
         "",
         "--json contradicts MORLUNE_INSTALL_REPORT=text"},
        {"--json", {"install", "--json"}, {}, installed, "{", ""},
        {"--quiet with --json",
         {"install", "--quiet", "--json"},
         {},
         refused,
         "",
         "--quiet contradicts --json"},
        {"--quiet with the variable",
         {"install", "--quiet"},
         {"MORLUNE_INSTALL_REPORT=json"},
         refused,
         "",
         "--quiet contradicts MORLUNE_INSTALL_REPORT=json"},
        {"--quiet", {"install", "--quiet"}, {}, installed, "", ""},
        {"--json without a verb", {"--json"}, {}, refused, "", "--json applies only to a run"},
        {"--quiet without a verb", {"--quiet"}, {}, refused, "", "--quiet applies only to a run"},
        {"a dry run with a window",
         {},
         {"MORLUNE_INSTALL_DRYRUN=1"},
         refused,
         "",
         "a dry run has no window"},
        {"--dry-run with a window", {"--dry-run"}, {}, refused, "", "a dry run has no window"},
        {"in Chinese",
         {},
         {headless, "MORLUNE_INSTALL_ACTION=Uninstall", "LANG=zh_CN.UTF-8"},
         refused,
         "",
         "MORLUNE_INSTALL_ACTION 只能是 “install” 或 “uninstall”，不能是 "
         "“Uninstall”；什么都没有改动"},
        {"a contradiction in Chinese",
         {"install", "--quiet", "--json"},
         {"LANG=zh_CN.UTF-8"},
         refused,
         "",
         "morlune-installer：--quiet 与 --json 互相矛盾；什么都没有改动"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing. Without this the app that "--json" installs would still
        // be there for the next case, "--quiet with --json", whose refusal must leave no sandbox
        // at all.
        fs::remove_all(root);
        fs::remove_all(temp / "home");
        // The case's own come first: of a variable given twice, the first counts.
        std::vector<std::string> variables = c.variables;
        // The two Chinese cases depend on this order: their LANG=zh_CN.UTF-8 comes before the
        // LANG=C.UTF-8 added here and so wins, while the cases that name no language get English.
        variables.insert(variables.end(), {"LANG=C.UTF-8", "MORLUNE_INSTALL_ROOT=" + root.string(),
                                           "HOME=" + (temp / "home").string()});
        // An empty `as` keeps the account the test itself runs under.
        const ProgramRun run =
            runInstaller(variables, scratch, Invocation{.arguments = c.arguments, .as = {}});
        // The comparison binds before the conditional, so the expected status is 2 for `refused`
        // and 0 for all else.
        EXPECT_EQ(c.outcome == refused ? 2 : 0, run.status) << run.out << run.err;
        if (c.out.empty()) {
            EXPECT_EQ("", run.out);
        } else {
            // Position 0 makes it a beginning and not just a part: a warning printed ahead of
            // "root: " would move the match and fail the case.
            EXPECT_EQ(0u, run.out.find(c.out)) << run.out;
        }
        if (c.err.empty()) {
            EXPECT_EQ("", run.err);
        } else {
            EXPECT_NE(std::string::npos, run.err.find(c.err)) << run.err;
            // One line break in all means a message of one line, with nothing before or after it.
            EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
        }
        EXPECT_EQ(c.outcome == installed, fs::exists(app));
        if (c.outcome == refused || c.outcome == answered) {
            EXPECT_FALSE(fs::exists(root));
            EXPECT_FALSE(fs::exists(temp / "home"));
        }
    }
    // The usage names every verb, flag and variable that steers the installer.
    const ProgramRun help =
        runInstaller({"LANG=C.UTF-8"}, scratch, Invocation{.arguments = {"--help"}, .as = {}});
    // The words are listed by hand. A new verb, flag or variable has to be added here too, since
    // the loop cannot know what the program accepts.
    for (const char* word :
         {"install", "uninstall", "status", "--dry-run", "--json", "--quiet",
          "MORLUNE_INSTALL_HEADLESS", "MORLUNE_INSTALL_ACTION", "MORLUNE_INSTALL_REPORT",
          "MORLUNE_INSTALL_DRYRUN", "MORLUNE_INSTALL_ROOT", "MORLUNE_INSTALL_DUMPLAYOUT"})
        EXPECT_NE(std::string::npos, help.out.find(word)) << word;
}

// Every case builds its own "case n/sandbox", hands some part of it to the user and then expects
// install and uninstall alike to be refused, with one line that names the owner and with the whole
// case folder as it was.
TEST_F(ActsOnlyAsAsked, RootRefusesEveryTreeAnotherUserControls) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const OrdinaryUser user = *ordinaryUser();
    // A file only root may read, which a user's link must never get root to write.
    const fs::path secret = temp / "root only" / "secret.json";
    fs::create_directories(secret.parent_path());
    fs::permissions(secret.parent_path(), fs::perms(0700));
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // first run.
    std::ofstream(secret) << "{\"root\": true}\n";
    const struct {
        const char* name;
        // Gets a sandbox that root has just made. Inside the lambdas a bare plant(...) is the
        // fixture's helper; this member is reached as c.plant.
        std::function<void(const fs::path& sandbox)> plant;
    } cases[] = {
        {"the sandbox is the user's, a link at settings.json",
         [&](const fs::path& sandbox) {
             giveTo(sandbox, user);
             plant(sandbox / "home/.claude/settings.json", secret, user);
             // plant made home and .claude as root, so they are handed over now. The next case
             // leaves this step out: there the sandbox and the link are the user's, but the
             // folders between them are root's.
             giveTreeTo(sandbox / "home", user);
         }},
        {"the sandbox is the user's, a link at the install record",
         [&](const fs::path& sandbox) {
             giveTo(sandbox, user);
             plant(sandbox / "home/.claude/.morlune-install-record.json", secret, user);
         }},
        {"root's sandbox, but the user's .codex with a link at hooks.json",
         [&](const fs::path& sandbox) {
             plant(sandbox / "home/.codex/hooks.json", secret, user);
             // The sandbox and its home stay root's here; the user owns .codex and the link in it.
             // A check of the sandbox's top folder alone would find nothing to object to.
             giveTo(sandbox / "home/.codex", user);
         }},
        {"root's sandbox inside a folder of the user's",
         [&](const fs::path& sandbox) { giveTo(sandbox.parent_path(), user); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `n` rises here, once a case, so the later uses of "case " plus `n` name the same folder.
        const fs::path sandbox = temp / ("case " + std::to_string(++n)) / "sandbox";
        fs::create_directories(sandbox);
        c.plant(sandbox);
        // Taken after the planting, and of the folder around the sandbox, so that something left
        // beside the sandbox would count as a change too.
        const auto before = snapshotOf(temp / ("case " + std::to_string(n)));
        for (const char* action : {"install", "uninstall"}) {
            // Both actions run on one tree without a fresh start, which works because the first is
            // refused and changes nothing. HOME=/root keeps the separate refusal for another
            // user's home out of play, so the sandbox is what decides.
            const ProgramRun run =
                runInstaller({"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                              "MORLUNE_INSTALL_ROOT=" + sandbox.string(),
                              std::string("MORLUNE_INSTALL_ACTION=") + action, "HOME=/root"},
                             scratch);
            EXPECT_EQ(2, run.status) << action << "\n" << run.out;
            EXPECT_EQ("", run.out);
            // The account's name is part of the expected text, so the ordinary user has to be
            // called morlune-test.
            EXPECT_NE(std::string::npos, run.err.find("belongs to morlune-test")) << run.err;
            EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
        }
        EXPECT_EQ(before, snapshotOf(temp / ("case " + std::to_string(n))));
        // The secret lies outside the case folder that the snapshots cover, so its bytes are
        // compared on their own.
        EXPECT_EQ("{\"root\": true}\n", readFile(secret));
    }
    // A sandbox of root's own is root's to use.
    const fs::path own = temp / "root's own";
    // The counterpart to the refusals: an installer that turned root away everywhere would pass
    // the cases above but fail here.
    const ProgramRun run = runInstaller({"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                         "MORLUNE_INSTALL_ROOT=" + own.string(), "HOME=/root"},
                                        scratch);
    EXPECT_EQ(0, run.status) << run.out << run.err;
}

// Another user at work beside root's run: `command` with sh as `account`, `$1`… standing for
// `paths`, in the background until this is gone.
class Meanwhile {
  public:
    // The shell is started as this is constructed. The paths travel as arguments and not as part
    // of the command's text, so the blank in "case 1" needs nothing but the quotes around "$1".
    Meanwhile(const OrdinaryUser& account, const std::string& command,
              const std::vector<fs::path>& paths)
        : child_(account.start(shellRunning(command, paths))) {}
    // SIGKILL cannot be caught, so the wait ends even if the shell still loops. If the shell has
    // already finished, it keeps its process id until waitpid collects it, and the signal can
    // reach no other process.
    ~Meanwhile() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    // A copy would signal and collect the same process id a second time, when the system may have
    // given it to another process. That is why the tests pass this around in a unique_ptr.
    Meanwhile(const Meanwhile&) = delete;
    Meanwhile& operator=(const Meanwhile&) = delete;

  private:
    pid_t child_;
};

TEST_F(ActsOnlyAsAsked, RootActsOnlyInTreesItAloneControls) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const OrdinaryUser user = *ordinaryUser();
    const auto run = [&](const fs::path& sandbox, const char* action, const char* language) {
        return runInstaller({std::string("LANG=") + language, "MORLUNE_INSTALL_HEADLESS=1",
                             "MORLUNE_INSTALL_ROOT=" + sandbox.string(),
                             std::string("MORLUNE_INSTALL_ACTION=") + action, "HOME=/root"},
                            scratch);
    };
    // Another sandbox of root's, installed, which a swap must not get root to change either.
    const fs::path other = temp / "other sandbox";
    // Has to succeed: the cases below prove that a swap left this sandbox alone, which says little
    // if nothing is installed in it.
    ASSERT_EQ(0, run(other, "install", "C.UTF-8").status);
    const auto otherBefore = snapshotOf(other);
    // Waits for root's lock, then puts something else at the sandbox's name.
    const auto swapAtTheLock = [&](const fs::path& sandbox, const std::string& replace) {
        // `$1` is the sandbox and `$2` the other one. The shell looks for the lock every 0.01
        // seconds and puts the replacement in place only if the mv succeeded. When the installer
        // refuses before it locks, the lock never appears, and the shell loops until Meanwhile's
        // destructor ends it.
        return std::make_unique<Meanwhile>(
            user,
            "until [ -e \"$1/home/.morlune-installer.lock\" ]; do sleep 0.01; done; "
            "mv \"$1\" \"$1.gone\" && " +
                replace,
            std::vector<fs::path>{sandbox, other});
    };
    // Root's own link at `name` in the sandbox's home, leading into a folder of the user's.
    const auto linkIntoTheirs = [&](const fs::path& sandbox,
                                    const char* name) -> std::unique_ptr<Meanwhile> {
        // The user's folder is made beside the sandbox, inside the case folder, so the snapshot
        // covers it. The link itself is root's: the refusal must come from following it. Nobody
        // has to act while root runs, hence the null result.
        giveTo(sandbox.parent_path() / "theirs", user);
        fs::create_directories(sandbox / "home");
        fs::create_directory_symlink(sandbox.parent_path() / "theirs", sandbox / "home" / name);
        return nullptr;
    };
    const struct {
        const char* name;
        const char* action;
        // Arranges the case around `sandbox`; what stands in for the user while root runs.
        std::function<std::unique_ptr<Meanwhile>(const fs::path& sandbox)> arrange;
        // Text that starts with a comma blames the case folder itself; "/theirs" and "/sandbox"
        // blame something in it.
        std::string refusal;  // what standard error says, from after the sandbox's case folder
    } cases[] = {
        {"a parent others may write into, the sandbox swapped for the user's as root locks",
         "install",
         [&](const fs::path& sandbox) {
             // With 0777 and no sticky bit, any user may rename what lies in the folder, even what
             // root owns. The mv in swapAtTheLock needs exactly that.
             fs::permissions(sandbox.parent_path(), fs::perms(0777));
             return swapAtTheLock(sandbox, "mkdir \"$1\"");
         },
         ", though it belongs to root, lets other users write into it without the sticky bit"},
        {"the same, installed, swapped for a link to another sandbox as root locks", "uninstall",
         [&](const fs::path& sandbox) {
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return one.
             EXPECT_EQ(0, run(sandbox, "install", "C.UTF-8").status);
             // Opened up after the install, which would be refused in such a folder just as the
             // case before shows. The shell starts later still, so the lock of that install cannot
             // set off the swap.
             fs::permissions(sandbox.parent_path(), fs::perms(0777));
             return swapAtTheLock(sandbox, "ln -s \"$2\" \"$1\"");
         },
         ", though it belongs to root, lets other users write into it without the sticky bit"},
        {"root's home with .codex linked into the user's folder", "install",
         [&](const fs::path& sandbox) { return linkIntoTheirs(sandbox, ".codex"); },
         "/theirs belongs to morlune-test"},
        {"root's home, installed, with .claude linked into the user's folder", "uninstall",
         [&](const fs::path& sandbox) {
             EXPECT_EQ(0, run(sandbox, "install", "C.UTF-8").status);
             // Frees the name for the link, which cannot be made while a folder stands there.
             fs::remove_all(sandbox / "home/.claude");
             return linkIntoTheirs(sandbox, ".claude");
         },
         "/theirs belongs to morlune-test"},
        {"root's home with .local linked into the user's folder", "install",
         [&](const fs::path& sandbox) { return linkIntoTheirs(sandbox, ".local"); },
         "/theirs belongs to morlune-test"},
        {"a sandbox in a sticky folder, made by the user first", "install",
         [&](const fs::path& sandbox) {
             // The sticky bit keeps users from renaming each other's entries, so the folder as
             // such is acceptable. What remains to refuse is the sandbox, which the user made
             // first and therefore owns.
             fs::permissions(sandbox.parent_path(), fs::perms(01777));
             giveTo(sandbox, user);
             return nullptr;
         },
         "/sandbox belongs to morlune-test"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / ("case " + std::to_string(++n));
        fs::create_directories(folder);
        // Kept in a variable so that the user's shell lives as long as the run; it is ended when
        // this turn of the loop is over.
        const auto meanwhile = c.arrange(folder / "sandbox");
        const auto before = snapshotOf(folder);
        const ProgramRun refused = run(folder / "sandbox", c.action, "C.UTF-8");
        EXPECT_EQ(2, refused.status) << refused.out;
        EXPECT_EQ("", refused.out);
        EXPECT_EQ(0u, refused.err.find("morlune-installer: running as root, but " +
                                       folder.string() + c.refusal))
            << refused.err;
        EXPECT_EQ(1, std::count(refused.err.begin(), refused.err.end(), '\n')) << refused.err;
        EXPECT_EQ(before, snapshotOf(folder));
        // Matters above all for the swap that puts a link to `other` at the sandbox's name: an
        // uninstall that followed it would empty this tree.
        EXPECT_EQ(otherBefore, snapshotOf(other));
    }
    // The same refusal, in Chinese.
    const fs::path shared = temp / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(0777));
    // The message is compared whole, whereas the English cases fix its beginning.
    EXPECT_EQ("morlune-installer：以 root 身份运行，但 " + shared.string() +
                  " 虽属于 root，其他用户却能在其中写入，又没有粘滞位，可以改名或替换里面的东西："
                  "root 不会在其他用户掌控的目录里写入或删除任何东西。什么都没有改动。请让它只有 "
                  "root 可写，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件夹。\n",
              run(shared / "sandbox", "install", "zh_CN.UTF-8").err);
    // Root's sandbox in a sticky folder, made by root, is root's to use.
    fs::permissions(shared, fs::perms(01777));
    // Same folder, same command: the sticky bit is all that differs from the run refused above,
    // and the sandbox does not exist yet, so root makes and owns it.
    EXPECT_EQ(0, run(shared / "sandbox", "install", "C.UTF-8").status);
}

TEST_F(ActsOnlyAsAsked, AnOrdinaryUsersUninstallNeverRemovesThroughALinkOutOfTheHome) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const OrdinaryUser user = *ordinaryUser();
    const fs::path home = temp / "home";
    const fs::path elsewhere = temp / "elsewhere";
    giveTo(home, user);
    giveTo(elsewhere / "emptydir", user);
    std::ofstream(elsewhere / "conf.json") << "{}";
    std::ofstream(elsewhere / "notes.txt") << "mine";
    // All of it has to be the user's. The uninstall runs as that user, and in a folder of root's
    // the system would stop the removal, which would hide whether the installer itself held back.
    giveTreeTo(elsewhere, user);
    // The user's dotfiles, kept in the home and linked into place.
    giveTo(home / "dotfiles/claude", user);
    plant(home / ".claude", "dotfiles/claude", user);
    const std::vector<std::string> variables{"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                             "HOME=" + home.string(),
                                             "XDG_DATA_HOME=", "XDG_CONFIG_HOME="};
    // Holds the .claude link and the dotfiles, but neither an installation nor `lnk`, which come
    // later. It is the state the uninstall has to restore.
    const auto homeBefore = snapshotOf(home);
    const Invocation asUser{.arguments = {}, .as = user};
    ProgramRun run = runInstaller(variables, scratch, asUser);
    ASSERT_EQ(0, run.status) << run.out << run.err;

    // The record names places through a link that leads out of the home.
    plant(home / "lnk", elsewhere, user);
    const fs::path record = home / "dotfiles/claude/.morlune-install-record.json";
    std::ifstream in(record);
    auto document = nlohmann::json::parse(in);
    // Entries are relative to the home. The folder is empty and conf.json is a plain file, so a
    // simple remove on either would succeed if the path were followed; the third entry names the
    // link itself.
    document["created"].push_back("lnk/emptydir");
    document["created"].push_back("lnk/conf.json");
    document["created"].push_back("lnk");
    // Writing over an existing file keeps its owner and mode, so the record is still the user's
    // although root edits it.
    std::ofstream(record) << document.dump();
    const auto elsewhereBefore = snapshotOf(elsewhere);

    std::vector<std::string> uninstall = variables;
    uninstall.push_back("MORLUNE_INSTALL_ACTION=uninstall");
    run = runInstaller(uninstall, scratch, asUser);
    // Leaving the entries beyond the link alone does not count as a failure.
    EXPECT_EQ(0, run.status) << run.out << run.err;
    EXPECT_EQ(elsewhereBefore, snapshotOf(elsewhere));
    // Through the dotfiles link, which stays inside the home, everything of ours went.
    fs::remove(home / "lnk");
    // fs::remove takes the link and not its target, and does nothing if the uninstall already took
    // it. Either way `lnk`, which the first snapshot lacks, is gone before the comparison.
    EXPECT_EQ(homeBefore, snapshotOf(home));
}

TEST_F(ActsOnlyAsAsked, AFileItsOwnerProtectedIsNeverRewritten) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const OrdinaryUser user = *ordinaryUser();
    const struct {
        const char* name;
        const char* file;
        // The spacing is unusual on purpose of the check: a rewrite that kept the meaning but laid
        // the JSON out anew would still differ in bytes.
        std::string bytes;
        int status;           // of the install
        const char* failure;  // in the install's report
    } files[] = {
        {"settings.json", ".claude/settings.json", "{\n    \"theme\": \"dark\"\n}\n", 1,
         "[FAIL] Status hook — Writing settings.json failed: "},
        // Codex is the agent's own business; the step goes on without it.
        {"hooks.json", ".codex/hooks.json", "{ }\n", 0, "; Writing ~/.codex/hooks.json failed"},
        {"extensions.json", ".vscode/extensions/extensions.json", "[ ]\n", 1,
         "[FAIL] Editor extension — "},
    };
    // Root can write into a file of mode 0444, so in the second round the system stops nothing,
    // and it is the installer that has to respect the mode.
    const struct {
        const char* name;
        std::optional<OrdinaryUser> as;
    } users[] = {{"as its owner", user}, {"as root", std::nullopt}};
    int n = 0;
    for (const auto& who : users)
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.name) + ", " + who.name);
            const fs::path sandbox = temp / ("sandbox " + std::to_string(++n));
            const fs::path file = sandbox / "home" / f.file;
            // All three folders exist in every round, so each step finds its agent or editor,
            // whichever file is the protected one.
            for (const char* folder : {".claude", ".codex", ".vscode/extensions"})
                fs::create_directories(sandbox / "home" / folder);
            std::ofstream(file) << f.bytes;
            fs::permissions(file, fs::perms(0444));
            // Comes after the files are in place, so that they change hands too. Without an
            // account the tree stays root's.
            if (who.as) giveTreeTo(sandbox, *who.as);
            std::vector<std::string> variables{"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                               "MORLUNE_INSTALL_ROOT=" + sandbox.string(),
                                               "HOME=" + (sandbox / "home").string()};
            const Invocation invocation{.arguments = {}, .as = who.as};
            ProgramRun run = runInstaller(variables, scratch, invocation);
            EXPECT_EQ(f.status, run.status) << run.out << run.err;
            EXPECT_NE(std::string::npos, run.out.find(f.failure)) << run.out;
            EXPECT_EQ(f.bytes, readFile(file));
            EXPECT_EQ(fs::perms(0444), fs::status(file).permissions() & fs::perms::mask);

            // Wired while it could be written, then protected: the uninstall leaves it too.
            fs::permissions(file, fs::perms(0644));
            // With mode 0644 the same install goes through, so `wired` holds a file that really
            // contains something to take out.
            ASSERT_EQ(0, runInstaller(variables, scratch, invocation).status);
            const std::string wired = readFile(file);
            fs::permissions(file, fs::perms(0444));
            variables.push_back("MORLUNE_INSTALL_ACTION=uninstall");
            run = runInstaller(variables, scratch, invocation);
            // Status 1 applies to hooks.json as well, although its refusal during the install left
            // the status at 0: wiring that stays behind counts as not removed.
            EXPECT_EQ(1, run.status) << run.out << run.err;
            EXPECT_NE(std::string::npos, run.out.find("\nnot removed: ")) << run.out;
            EXPECT_EQ(wired, readFile(file));
            EXPECT_EQ(fs::perms(0444), fs::status(file).permissions() & fs::perms::mask);
        }
}

}  // namespace
}  // namespace morlune::test
