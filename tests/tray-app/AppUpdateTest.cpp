// The app offers an update when the installer the system carries is newer, by its version, and
// only the user's click runs it: without a window, for this user in their own home, a line
// saying so while it runs; the app restarts when it succeeded, and the new copy says so; when it
// did not, the app stays and says why in one line, with the installer's report to disclose.
#include "AppUpdate.h"

#include <sys/stat.h>

#include <QTest>
#include <fstream>

#include "InstallerVersion.h"
#include "Radar.h"
#include "RadarTest.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

// Each case is one comparison of the offered version with the current one. Both sides must be well
// formed for an update to count as newer; a malformed version on either side gives false, never an
// error.
TEST(InstallerVersion, ComparesDottedNumbersNumberByNumber) {
    struct Case {
        const char* version;
        const char* current;
        bool newer;
    };
    // The cases that a simpler comparison would get wrong: as text 1.10 sorts before 1.9; 1.2 and
    // 1.2.0 are equal, whichever side is the longer; 010 is ten and so beats 9, where an octal
    // reading would make it 8. 99999999999 does not fit 32 bits and is refused rather than
    // wrapped.
    for (const Case& c : std::initializer_list<Case>{
             {"1.10", "1.9", true},
             {"1.9", "1.10", false},
             {"2.0", "1.99.99", true},
             {"1.0.1", "1.0", true},
             {"1.2", "1.2.0", false},
             {"1.2.0", "1.2", false},
             {"1.0", "1.0", false},
             {"010.0", "9.0", true},
             {"1..2", "1.0", false},
             {"1.2a", "1.0", false},
             {"", "1.0", false},
             {"1.1", "", false},
             {"-1.5", "1.0", false},
             {"99999999999.0", "1.0", false},
         }) {
        SCOPED_TRACE(std::string(c.version) + " against " + c.current);
        EXPECT_EQ(c.newer, isNewerVersion(c.version, c.current));
    }
}

// The version is taken only when the whole answer is one line of the installer's name and a
// version, with or without the final newline. A word after the version, a second line or another
// program's name gives none, so that a stray program's output is not taken for an offer.
TEST(InstallerVersion, IsReadOnlyFromTheInstallersOwnAnswer) {
    struct Case {
        const char* answer;
        std::optional<std::string> version;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"morlune-installer 1.4.2\n", "1.4.2"},
             {"morlune-installer 2.0", "2.0"},
             {"morlune 2.0\n", std::nullopt},
             {"morlune-installer 2.0 beta\n", std::nullopt},
             {"morlune-installer 2.0\nmorlune-installer 3.0\n", std::nullopt},
             {"Usage: morlune-installer\n", std::nullopt},
             {"", std::nullopt},
         }) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(c.version, installerVersionIn(c.answer));
    }
}

// A stand-in for the installer: a script that answers --version with `answer` and exit status
// `answerStatus`, and otherwise runs `install`.
void writeInstaller(const fs::path& at, const std::string& answer, int answerStatus = 0,
                    const std::string& install = "exit 0") {
    // The answer becomes the format of a printf within single quotes. Callers therefore write \\n,
    // which the shell's printf turns into the newline, and a single quote in the answer ends the
    // string and lets shell code follow.
    fs::create_directories(at.parent_path());
    // The stream is a temporary, closed at the end of this statement. That matters because Linux
    // refuses to execute a file that is still open for writing.
    std::ofstream(at) << "#!/bin/sh\n"
                      << "if [ \"$1\" = --version ]; then printf '" << answer << "'; exit "
                      << answerStatus << "; fi\n"
                      << install << "\n";
    fs::permissions(at, fs::perms::owner_all);
}

QString qt(const fs::path& path) {
    return QString::fromStdString(path.string());
}

using UpdateCheck = RadarTest;

// Runs a real check against a script for each case, with 1.9 as the app's own version. The offer
// must come only from an answer that is well formed, newer, given with exit status 0 and finished
// within the time allowed.
TEST_F(UpdateCheck, OffersOnlyAnInstallerThatIsNewerAndAnswersInTime) {
    struct Case {
        const char* name;
        std::string answer;
        int status;
        bool offered;
    };
    // In the slow case the quote in the answer splits the printf: the script prints a valid 2.0 at
    // once, sleeps ten seconds and then exits with 0. An update that judged the output without
    // waiting for the exit would wrongly offer it.
    for (const Case& c : std::initializer_list<Case>{
             {"newer", "morlune-installer 1.10\\n", 0, true},
             {"the same", "morlune-installer 1.9.0\\n", 0, false},
             {"older", "morlune-installer 1.2\\n", 0, false},
             {"something else", "hello\\n", 0, false},
             {"failing", "morlune-installer 2.0\\n", 1, false},
             {"too slow", "morlune-installer 2.0\\n'; sleep 10; printf '", 0, false},
         }) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        writeInstaller(temp / "bin" / "morlune-installer", c.answer, c.status);
        // The first folder to search does not exist, so the check has to go on to the second to
        // find the script.
        AppUpdate update({}, {qt(temp / "empty"), qt(temp / "bin")}, "1.9", Language::english);
        // Set before check(), and far below the ten seconds the slow script sleeps.
        update.answerTime = 300ms;
        bool offered = false;
        QObject::connect(&update, &AppUpdate::offered, [&] { offered = true; });
        update.check();
        // Waits for the check to end rather than for an offer, since five of the six cases make
        // none.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !update.isChecking(); }, patience));
        // The signal and the state are checked separately, as a listener and a later caller must
        // learn the same.
        EXPECT_EQ(c.offered, offered);
        EXPECT_EQ(c.offered, update.isOffered());
    }
}

// Two places can supply the installer: a packaged path, tried first, and folders searched after
// it.
TEST_F(UpdateCheck, ThePackagedInstallerComesFirstAndAMissingOrUnrunnableOneOffersNothing) {
    TempFolder temp;
    const fs::path packaged = temp / "opt" / "morlune-installer";
    writeInstaller(packaged, "morlune-installer 3.0\\n");
    writeInstaller(temp / "bin" / "morlune-installer", "morlune-installer 1.0\\n");
    // With the app at 2.0 only the packaged 3.0 is newer; had the 1.0 in the folder been asked
    // instead, nothing would be offered.
    AppUpdate first({qt(packaged)}, {qt(temp / "bin")}, "2.0", Language::english);
    first.check();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isOffered(); }, patience));

    // Without an execute bit the scripts cannot be started, not even by root, though both files
    // are still there.
    fs::permissions(packaged, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(temp / "bin" / "morlune-installer",
                    fs::perms::owner_read | fs::perms::owner_write);
    // One round without a packaged path and one with a path that cannot be run. The app claims
    // 0.1, so either script would be offered if it were able to answer.
    for (const QStringList& place : {QStringList{}, QStringList{qt(packaged)}}) {
        AppUpdate none(place, {qt(temp / "bin"), qt(temp / "nowhere")}, "0.1", Language::english);
        none.check();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !none.isChecking(); }, patience));
        EXPECT_FALSE(none.isOffered());
    }
}

// The app's window with an update on offer from `installer`, whose restarts are counted.
struct UpdatingApp {
    UpdatingApp(const fs::path& home, const fs::path& installer,
                Language language = Language::english)
        : radar(home / "morlune", language, false), update({qt(installer)}, {}, "1.0", language) {
        // Connected before check() starts, so that the offer finds its listener. The function
        // given here takes the place of the real restart: it counts the call and reports success,
        // and the test program goes on running.
        radar.offerUpdates(&update, [this] {
            ++restarts;
            return true;
        });
        update.check();
    }
    SessionWindow& window() { return *radar.window(); }

    Radar radar;
    AppUpdate update;
    int restarts = 0;
};

using Update = RadarTest;

// Follows a successful update from the offer through the click to the restart. The script leaves
// its file only on the install path, so that file proves both that nothing ran too early and what
// environment the installer was given.
TEST_F(Update, NothingRunsUntilTheClickWhichRunsTheInstallerHeadlessForThisUserAndRestarts) {
    TempFolder temp;
    // Beside the script, which names it by its own path: the test's folder holds quotes.
    const fs::path ran = temp / "installer.ran";
    // The script notes its argument count and four variables. The `-none` defaults tell an unset
    // variable from one handed down, and the last line is printed without a newline to see that
    // the report keeps it.
    writeInstaller(temp / "installer", "morlune-installer 2.0\\n", 0,
                   "echo \"$# ${MORLUNE_INSTALL_HEADLESS-} ${MORLUNE_INSTALL_ROOT-none}"
                   " ${MORLUNE_INSTALL_DRYRUN-none} ${MORLUNE_INSTALL_REPORT-}\" > \"$0.ran\"\n"
                   "echo 'root: /Applications, /home/u'\n"
                   "echo '[ok  ] App — Installed to /home/u/Applications/Morlune.app'\n"
                   "printf '[ok  ] Hooks — Wired'");
    // Whatever the app was started with, the update is no sandbox and no dry run.
    qputenv("MORLUNE_INSTALL_ROOT", "/tmp/sandbox");
    qputenv("MORLUNE_INSTALL_DRYRUN", "1");
    UpdatingApp app(temp / "home", temp / "installer");
    SessionWindow& window = app.window();
    // The width before the wait for the offer, against which the later widths are held.
    const int width = window.width();
    // isVisibleTo asks whether the button would show if the window did, so it holds even while the
    // window itself is not on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.update().isVisibleTo(&window); }, patience));
    EXPECT_EQ("Update to 2.0", window.update().text());
    EXPECT_EQ(width, window.width()) << "the offer widened the window";
    // The --version answer has run by now, and it exits before the line that writes the file.
    EXPECT_FALSE(fs::exists(ran));

    QTest::mouseClick(&window.update(), Qt::LeftButton);
    // Checked without letting the event loop run in between: the click itself must hide the offer,
    // or a quick second click could start another installer.
    EXPECT_FALSE(window.update().isVisibleTo(&window)) << "a second click while it runs";
    EXPECT_EQ("Updating to 2.0…", window.updateLine().text());
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.restarts == 1; }, patience));
    // Cleared only after the restart was counted, when the installer has already been started with
    // its environment. Left set, they would reach the tests that follow in this process.
    qunsetenv("MORLUNE_INSTALL_ROOT");
    qunsetenv("MORLUNE_INSTALL_DRYRUN");
    // No arguments, headless set to 1, root and dry run both unset in spite of the values put in
    // above, and a report asked for as text.
    EXPECT_EQ("0 1 none none text\n", test::readFile(ran));
    EXPECT_EQ(
        "root: /Applications, /home/u\n"
        "[ok  ] App — Installed to /home/u/Applications/Morlune.app\n"
        "[ok  ] Hooks — Wired",
        window.updateReport().toPlainText().toStdString());
    EXPECT_EQ(width, window.width());
}

// Each case is an installer that fails after the click. The app must not restart; the offer comes
// back so the user can try again, and the line above it gives one reason in the user's language.
TEST_F(Update, AFailureSaysWhyInOneLineWithTheReportUnderDetailsAndTheFocusOnTheOffer) {
    struct Case {
        const char* name;
        Language language;
        std::string install;
        const char* offer;
        const char* why;
        const char* reportLine;
    };
    // Two steps fail, the first on stderr and the second on stdout. The line must quote the first,
    // without its [FAIL] mark, and the second must be found in the report, so both streams have to
    // be read.
    const std::string report =
        "echo 'root: /Applications, /home/u'\n"
        "echo '[ok  ] App — Installed'\n"
        "echo '[FAIL] Status hook — Could not write ~/.claude/settings.json: No space left on "
        "device' >&2\n"
        "echo '[FAIL] Editor extension — Could not copy'\n"
        "exit 1";
    // The installer's own words stay as it wrote them within the Chinese sentence. Where no line
    // starts with [FAIL], the reason falls back to the exit status, here 2, and the stderr text is
    // kept for the report.
    for (const Case& c : std::initializer_list<Case>{
             {"a step failed", Language::english, report, "Update to 2.0",
              "The update did not complete: Status hook — Could not write "
              "~/.claude/settings.json: No space left on device",
              "[FAIL] Editor extension — Could not copy"},
             {"a step failed, in Chinese", Language::chinese, report, "更新到 2.0",
              "更新没有完成：Status hook — Could not write ~/.claude/settings.json: No space "
              "left on device",
              "[FAIL] Editor extension — Could not copy"},
             {"no step reported", Language::english,
              "echo 'morlune-installer: refusing to run' >&2\nexit 2", "Update to 2.0",
              "The update did not complete (the installer exited with status 2).",
              "morlune-installer: refusing to run"},
         }) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        writeInstaller(temp / "installer", "morlune-installer 2.0\\n", 0, c.install);
        UpdatingApp app(temp / "home", temp / "installer", c.language);
        SessionWindow& window = app.window();
        const int width = window.width();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.update().isVisibleTo(&window); }, patience));
        EXPECT_EQ(c.offer, window.update().text().toStdString());
        // The focus is placed here first because hiding the button during the run takes it away;
        // the check below then shows that it was given back.
        window.update().setFocus();
        QTest::mouseClick(&window.update(), Qt::LeftButton);
        // The click hides the offer at once, so seeing it again means that the installer has
        // finished and failed.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.update().isVisibleTo(&window); }, patience));
        EXPECT_EQ(0, app.restarts);
        EXPECT_EQ(c.why, window.updateLine().text().toStdString());
        // focusWidget is the window's own record of its focus and does not need the window to be
        // the active one.
        EXPECT_EQ(&window.update(), window.focusWidget()) << "the focus is not on the offer";
        // The report, as the installer wrote it, only once asked for.
        ASSERT_TRUE(window.details().isVisibleTo(&window));
        EXPECT_FALSE(window.updateReport().isVisibleTo(&window));
        QTest::mouseClick(&window.details(), Qt::LeftButton);
        EXPECT_TRUE(window.updateReport().isVisibleTo(&window));
        // Split into lines so that the expected one must stand there whole, not as a part of
        // another.
        EXPECT_TRUE(window.updateReport().toPlainText().split('\n').contains(c.reportLine));
        EXPECT_EQ(width, window.width()) << "the report widened the window";
    }
}

// The window is not opened by the test: tellUpdated has to bring it up by itself. After a success
// there is no report to disclose, so the details button stays hidden.
TEST_F(Update, TheNewCopySaysTheUpdateIsDone) {
    TempFolder temp;
    Radar radar(temp / "morlune", Language::english, true);
    radar.tellUpdated("2.0");
    ASSERT_NE(nullptr, radar.window());
    EXPECT_TRUE(radar.window()->isVisible());
    EXPECT_EQ("Morlune was updated to 2.0.", radar.window()->updateLine().text());
    EXPECT_FALSE(radar.window()->details().isVisibleTo(radar.window()));
}

// The mark an update's restart passes to the new copy, which the new copy takes in; the copy it
// then says the update is done in is the test above.
TEST_F(Update, TheRestartMarksTheNewCopyWhichTakesTheMarkOnce) {
    // The variable that carries the mark from the old process to the new one. The test plays both
    // sides in turn: it starts a script as the new copy, then puts the value the script saw into
    // its own environment.
    const char* mark = "MORLUNE_STARTED_BY_UPDATE";
    TempFolder temp;
    const fs::path copy = temp / "morlune";
    const fs::path seen = temp / "morlune.seen";
    // Written under another name and then moved, so that the file waited for below appears with
    // its content complete. An unset variable is written as `unmarked`.
    test::writeFile(copy, "#!/bin/sh\nprintf '%s' \"${" + std::string(mark) +
                              "-unmarked}\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.seen\"\n");
    fs::permissions(copy, fs::perms::owner_all);
    // A condition for the rest: a mark already in this environment would reach the script whatever
    // startUpdatedCopy did.
    ASSERT_FALSE(takeStartedByUpdate()) << "the tests were started by an update";

    // The start does not wait for the copy to finish, hence the wait for its file.
    ASSERT_TRUE(startUpdatedCopy(qt(copy)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(seen); }, patience));
    // Any value but `unmarked` shows that the variable was set for the copy; what the value is
    // remains the app's matter.
    EXPECT_NE("unmarked", test::readFile(seen));
    EXPECT_FALSE(qEnvironmentVariableIsSet(mark)) << "the restarting copy marked itself";
    // A copy that cannot be started is reported as false, so the caller can tell that nothing has
    // taken its place.
    EXPECT_FALSE(startUpdatedCopy(qt(temp / "gone")));

    // As the new copy starts.
    qputenv(mark, QByteArray::fromStdString(test::readFile(seen)));
    // Taking the mark also removes it, which is why the second call below gives false. Otherwise a
    // later start of the app from this one would claim an update again.
    EXPECT_TRUE(takeStartedByUpdate());
    EXPECT_FALSE(qEnvironmentVariableIsSet(mark)) << "handed on to what the app starts";
    EXPECT_FALSE(takeStartedByUpdate());
}

}  // namespace
}  // namespace morlune::tray_app
