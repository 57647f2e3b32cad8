// Adding a machine to follow: the hosts file edited as the user keeps it, the dialog that asks
// for the machine, and the radar following it at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "AddHostDialog.h"
#include "HostList.h"
#include "Radar.h"
#include "RadarTest.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The file grows by one line at its end and keeps the rest byte for byte. Where the last line has
// no break, one goes in first, or "ada@pi" and "devbox" would run together as "ada@pidevbox".
TEST(AddHost, KeepsTheUsersLinesAndAddsOneOfItsOwn) {
    const struct Case {
        const char* name;
        std::optional<std::string> before;  // none: no file, nor its folder
        std::string after;
    } cases[] = {
        {"no file yet", std::nullopt, "devbox\n"},
        {"an empty file", "", "devbox\n"},
        {"comments, blanks and no last line break", "# work\n  build-01  \n\n# home\nada@pi",
         "# work\n  build-01  \n\n# home\nada@pi\ndevbox\n"},
        {"Windows line ends kept", "pi\r\n", "pi\r\ndevbox\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp / ".config/morlune/hosts";
        // Skipped for the case without a file, where addHost has to create the folders on the way
        // as well.
        if (c.before) test::writeFile(file, *c.before);
        // The blanks around the name are there to be cut off: each expected text ends in a bare
        // "devbox".
        EXPECT_EQ(HostAdded::added, addHost(file, "  devbox "));
        EXPECT_EQ(c.after, test::readFile(file));
        // Nothing but the hosts file may remain, so a temporary file left beside it would fail
        // here.
        EXPECT_EQ((std::vector<std::string>{"hosts"}), test::namesIn(file.parent_path()));
    }
}

TEST(AddHost, ChangesTheFileBehindALinkAndKeepsItsMode) {
    TempFolder temp;
    const fs::path dotfiles = temp / "dotfiles/hosts";
    test::writeFile(dotfiles, "pi\n");
    // Readable and writable by the owner alone, which a newly created file would usually not be,
    // so a mode that was lost shows.
    fs::permissions(dotfiles, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path file = temp / ".config/morlune/hosts";
    fs::create_directories(file.parent_path());
    fs::create_symlink(dotfiles, file);

    EXPECT_EQ(HostAdded::added, addHost(file, "ada@devbox"));
    // Replacing the path itself would put a plain file where the link was and leave the user's
    // real file without the new line.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ("pi\nada@devbox\n", test::readFile(dotfiles));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, test::modeOf(dotfiles));
    // Looks in the folder the link leads to, where a leftover of the writing would lie.
    EXPECT_EQ((std::vector<std::string>{"hosts"}), test::namesIn(dotfiles.parent_path()));
}

TEST(AddHost, LeavesTheFileAsItWasWhereItAddsNothing) {
    TempFolder temp;
    const fs::path file = temp / "hosts";
    std::string full;
    // Exactly as many machines as are allowed, none of them called devbox, so adding it would be
    // one too many.
    for (size_t i = 0; i < mostHosts; ++i) full += "host" + std::to_string(i) + "\n";
    const struct Case {
        const char* name;
        std::string before;
        std::string host;
        HostAdded expected;
    } cases[] = {
        {"named already", "# mine\ndevbox\n", "devbox", HostAdded::alreadyThere},
        {"an option", "", "-oProxyCommand=touch /tmp/x", HostAdded::notADestination},
        {"an option after blanks", "", "  -p2222", HostAdded::notADestination},
        {"a blank within", "", "dev box", HostAdded::notADestination},
        {"a tab within", "", "dev\tbox", HostAdded::notADestination},
        {"a line break within", "", "devbox\n-oProxyCommand=x", HostAdded::notADestination},
        {"an escape", "", "dev\x1b[2Jbox", HostAdded::notADestination},
        {"a comment", "", "#devbox", HostAdded::notADestination},
        {"a slash", "", "dev/box", HostAdded::notADestination},
        {"not UTF-8", "", "dev\xff", HostAdded::notADestination},
        {"too long", "", std::string(256, 'a'), HostAdded::notADestination},
        {"nothing", "", "   ", HostAdded::notADestination},
        {"the file full", full, "devbox", HostAdded::tooMany},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh each time, so the cases can share one folder without seeing each other's
        // text.
        test::writeFile(file, c.before);
        EXPECT_EQ(c.expected, addHost(file, c.host));
        // A refusal leaves the bytes as they were; an empty file must not even gain a line break.
        EXPECT_EQ(c.before, test::readFile(file));
        EXPECT_EQ((std::vector<std::string>{"hosts"}), test::namesIn(temp.path()));
    }
}

TEST(AddHost, FailsWithTheReasonAndLeavesNothingBehind) {
    TempFolder temp;
    // A folder where the file should be.
    fs::create_directories(temp / "taken/hosts");
    // Filled in on failure. The argument is optional, and the calls that expect no failure leave
    // it out.
    std::string why;
    EXPECT_EQ(HostAdded::failed, addHost(temp / "taken/hosts", "devbox", &why));
    EXPECT_NE(std::string::npos, why.find("taken/hosts")) << why;
    // A plain file where its folder should be.
    test::writeFile(temp / "file", "x");
    // Here the folder can be neither found nor created, as a plain file has its name. That file
    // must come through unchanged.
    EXPECT_EQ(HostAdded::failed, addHost(temp / "file/hosts", "devbox", &why));
    EXPECT_EQ("x", test::readFile(temp / "file"));
}

TEST(AddHost, AFolderNobodyMayChangeKeepsTheFileAsItWas) {
    // Setting the immutable flag takes root. Plain permission bits would not do in its place,
    // since root is not held back by them.
    MORLUNE_REQUIRES_ROOT();
    TempFolder temp;
    const fs::path file = temp / "morlune/hosts";
    test::writeFile(file, "pi\n");
    // In an immutable folder no entry can be created, renamed or removed, though a file already
    // there could still be written in place. Failing here therefore also means that addHost does
    // not fall back to overwriting the file directly.
    ASSERT_TRUE(test::setImmutable(file.parent_path(), true));
    std::string why;
    EXPECT_EQ(HostAdded::failed, addHost(file, "devbox", &why));
    // Cleared before anything is checked, as the temporary folder could not be removed otherwise.
    // No assertion that ends the test may come between setting and clearing.
    test::setImmutable(file.parent_path(), false);
    EXPECT_NE(std::string::npos, why.find("morlune")) << why;
    EXPECT_EQ("pi\n", test::readFile(file));
    EXPECT_EQ((std::vector<std::string>{"hosts"}), test::namesIn(file.parent_path()));
}

using AddHostDialogTest = RadarTest;

TEST_F(AddHostDialogTest, SaysAsItIsTypedWhyItCannotBeAMachine) {
    const struct Case {
        std::string typed;
        // Not simply the opposite of having a problem: an empty field cannot be added, yet gets no
        // complaint.
        bool canAdd;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"", false, "", ""},
        {"ada@devbox", true, "", ""},
        {"-oProxyCommand=sh", false,
         "ssh would take what starts with “-” as an option, not a machine.",
         "以“-”开头的内容会被 ssh 当作选项，而不是机器。"},
        {"dev box", false, "A machine holds no spaces, “/” or control characters.",
         "机器名中不能有空格、“/”或控制字符。"},
        {"#devbox", false, "A line that starts with “#” is a comment, not a machine.",
         "以“#”开头的一行是注释，不是机器。"},
    };
    for (const Language language : {Language::english, Language::chinese})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // A new dialog for each text, so that nothing typed before is left in the field.
            AddHostDialog dialog(language);
            // Typed key by key, as the problem has to follow the text without the user confirming
            // anything.
            QTest::keyClicks(&dialog.destination(), QString::fromStdString(c.typed));
            EXPECT_EQ(c.canAdd, dialog.canAdd());
            EXPECT_EQ(language == Language::chinese ? c.chinese : c.english,
                      dialog.problem().toStdString());
        }
}

TEST_F(AddHostDialogTest, AddsTheMachineWithoutTheBlanksAroundIt) {
    AddHostDialog dialog(Language::english);
    // Has to listen before Return is pressed, or the signal would be missed.
    QSignalSpy chosen(&dialog, &AddHostDialog::chosen);
    // Shown first, so that being hidden at the end means the dialog closed. Without this the last
    // check would pass by itself.
    dialog.show();
    QTest::keyClicks(&dialog.destination(), " devbox ");
    QTest::keyClick(&dialog.destination(), Qt::Key_Return);
    // Asserted, since the next line reads the first signal's argument.
    ASSERT_EQ(1, chosen.count());
    // The blanks are gone by the time the signal is sent, so a receiver gets the bare name.
    EXPECT_EQ("devbox", chosen[0][0].value<std::string>());
    EXPECT_FALSE(dialog.isVisible());
}

using AddMachineTest = RadarTest;

TEST_F(AddMachineTest, TheRadarFollowsTheMachineAddedAtOnce) {
    TempFolder temp;
    const fs::path file = temp / ".config/morlune/hosts";
    // A stand-in for ssh that reaches every machine and tells it has no sessions.
    test::writeFile(temp / "ssh",
                    "#!/bin/sh\necho '{\"v\":1,\"kind\":\"current\"}'\nexec sleep 30\n");
    fs::permissions(temp / "ssh", fs::perms::owner_all);
    Radar radar(temp / "morlune", Language::english, true);
    // The file does not exist yet, which counts as following no machine and is no error.
    radar.followHostsFile(file, QString::fromStdString((temp / "ssh").string()), "none");
    ASSERT_TRUE(radar.remoteHosts().empty());

    radar.addHost("devbox");
    // Checked without waiting: the machine is in the list as soon as addHost returns, before its
    // connection has said anything.
    ASSERT_EQ(1u, radar.remoteHosts().size());
    EXPECT_EQ("devbox", radar.remoteHosts()[0]->host());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The machine's heading is the second one, and the size is checked before it is
            // indexed.
            return radar.overview().headings.size() == 2 &&
                   radar.overview().headings[1].text == "devbox — connected";
        },
        patience));
    // The name is also kept in the file, whose folder did not exist before.
    EXPECT_EQ("devbox\n", test::readFile(file));
}

}  // namespace
}  // namespace morlune::tray_app
