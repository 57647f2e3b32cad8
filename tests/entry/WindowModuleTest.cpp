// The installer's window runs as a user starts them: the layout report and the window, which
// live in the window module, and what happens without a display or without the module.
#include <gtest/gtest.h>

#include <regex>

#include "ProgramRun.h"

namespace morlune::test {
namespace {

// Gives each test its own temporary folder, into which both the install root and the home folder
// are pointed, so that the runs do not touch the real home.
class WindowModuleTask : public ::testing::Test {
  protected:
    // Takes the list by value and appends to that copy: the caller's own list keeps its last
    // element, which the layout test relies on.
    std::vector<std::string> with(std::vector<std::string> more) const {
        more.push_back("MORLUNE_INSTALL_ROOT=" + (temp / "sandbox").string());
        more.push_back("HOME=" + (temp / "home").string());
        return more;
    }
    TempFolder temp;
};

// The report's ten lines, with the headline's height H taken from its own line.
testing::AssertionResult isLayoutReport(const std::string& out) {
    // The back-reference \1 forces the frame to be as high as the fitting size. The groups are 1
    // the height, 2 the glow's y, 3 the icon's y and 4 the headline's height.
    static const std::regex report(
        "fitting 440×([0-9]+)\n  frame 440×\\1\n  glow y=([0-9]+) 260×260\n"
        "  icon y=([0-9]+) 88×88\n  headline y=263 388×([0-9]+)\n  subhead y=223 388×34\n"
        "  cards y=109 388×94\n  slot y=109 388×0\n  slot y=49 388×40\n"
        "  uninstall y=22 [0-9]+×18\n");
    std::smatch parts;
    if (!std::regex_match(out, parts, report)) return testing::AssertionFailure() << out;
    const int height = std::stoi(parts[1]);
    const int icon = std::stoi(parts[3]);
    // Only the headline may vary in height, and what lies above it moves along. With a headline of
    // 32 the total is 392 + 32 = 424, the icon sits at 424 - 114 = 310 and the glow at 310 - 80 =
    // 230.
    if (height != 392 + std::stoi(parts[4]) || icon != height - 114 ||
        std::stoi(parts[2]) != icon - 80) {
        return testing::AssertionFailure() << "heights do not add up:\n" << out;
    }
    return testing::AssertionSuccess();
}

// The child gets no display variable at all, since runInstaller passes on only what it is given,
// so the report has to be drawn offscreen.
TEST_F(WindowModuleTask, LayoutReportWithoutAnyDisplay) {
    std::string first;
    for (const auto& variables : std::vector<std::vector<std::string>>{
             {"LANG=C.UTF-8"}, {"LANG=zh_CN.UTF-8"}, {"LANG=C.UTF-8", "QT_SCALE_FACTOR=2"}}) {
        SCOPED_TRACE(variables.back());
        std::vector<std::string> all = with(variables);
        all.push_back("MORLUNE_INSTALL_DUMPLAYOUT=1");
        const ProgramRun run = runInstaller(all, temp.path());
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_TRUE(isLayoutReport(run.out));
        // Not even Qt's note that XDG_RUNTIME_DIR is not set, which it is not here.
        EXPECT_EQ("", run.err);
        // Twice the pixels, the same logical layout.
        if (variables.back() == "QT_SCALE_FACTOR=2") {
            // Comparable because the first run had the same language. The Chinese run between them
            // is checked by the pattern alone, as other text may need another headline height.
            EXPECT_EQ(first, run.out);
        }
        // Kept from the first pass, so the plain run must stay ahead of the scaled one in the
        // list.
        if (first.empty()) first = run.out;
    }
}

// Covers a display that is not set, one that is set but empty, and mode values that do not count.
// In each case the window is chosen, fails for want of a display, and explains itself in the
// user's language.
TEST_F(WindowModuleTask, WindowWithoutDisplaySaysSo) {
    struct Case {
        std::vector<std::string> variables;
        std::string message;
    } cases[] = {
        {{"LANG=C.UTF-8"},
         "morlune-installer: no display found (neither X11 nor Wayland). To install without a "
         "window, set "
         "MORLUNE_INSTALL_HEADLESS=1\n"},
        {{"LANG=zh_CN.UTF-8", "DISPLAY="},
         "morlune-installer：没有找到显示服务器（既没有 X11，也没有 "
         "Wayland）。要不开窗口安装，请设置 "
         "MORLUNE_INSTALL_HEADLESS=1\n"},
        // Values that do not count leave the window to open.
        {{"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=true", "MORLUNE_INSTALL_ACTION=uninstall"},
         "morlune-installer: no display found (neither X11 nor Wayland). To install without a "
         "window, set "
         "MORLUNE_INSTALL_HEADLESS=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables.front());
        const ProgramRun run = runInstaller(with(c.variables), temp.path());
        EXPECT_EQ(2, run.status);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.message, run.err);
        // Failing to open the window must not turn into a silent install.
        EXPECT_FALSE(fs::exists(temp / "sandbox" / "Applications" / "Morlune.app"));
    }
}

// LD_DEBUG=libs makes the dynamic loader write the libraries it finds and initialises to standard
// error, which is searched for Qt and the window module. Both actions share one sandbox, so the
// uninstall runs over what the install just put there.
TEST_F(WindowModuleTask, HeadlessRunsLoadNoQt) {
    for (const char* action :
         {"MORLUNE_INSTALL_ACTION=install", "MORLUNE_INSTALL_ACTION=uninstall"}) {
        SCOPED_TRACE(action);
        const ProgramRun run = runInstaller(
            with({"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1", "LD_DEBUG=libs", action}),
            temp.path());
        EXPECT_EQ(0, run.status) << run.out;
        // Without this check, a loader that printed nothing would let the two searches below pass
        // for no reason.
        ASSERT_NE(std::string::npos, run.err.find("calling init")) << "LD_DEBUG reports loads";
        EXPECT_EQ(std::string::npos, run.err.find("libQt6"));
        EXPECT_EQ(std::string::npos, run.err.find("morlune-window"));
    }
}

TEST_F(WindowModuleTask, WithoutTheWindowModule) {
    // The bundle as the build lays it out, less its window module.
    const fs::path built = fs::path(MORLUNE_INSTALLER).parent_path().parent_path().parent_path();
    const fs::path bundle = temp / "Morlune Installer.app";
    // Works on a copy, because the next step deletes a folder that the other tests need in the
    // build.
    fs::copy(built, bundle, fs::copy_options::recursive);
    fs::remove_all(bundle / "Contents" / "Frameworks");
    const fs::path program = bundle / "Contents" / "MacOS" / "morlune-installer";

    // The headless install has to succeed here, which shows that it does not depend on the module.
    ProgramRun run =
        runInstaller(with({"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1"}), temp.path(), program);
    EXPECT_EQ(0, run.status);
    // The leading newline requires the tag to start a line.
    EXPECT_NE(std::string::npos, run.out.find("\n[ok  ] Morlune App")) << run.out;
    EXPECT_TRUE(fs::exists(temp / "sandbox" / "Applications" / "Morlune.app"));

    run =
        runInstaller(with({"LANG=C.UTF-8", "MORLUNE_INSTALL_DUMPLAYOUT=1"}), temp.path(), program);
    EXPECT_EQ(2, run.status);
    EXPECT_EQ("", run.out);
    // Start and end are compared separately, since the loader's own wording in between differs
    // from system to system.
    EXPECT_TRUE(run.err.starts_with("morlune-installer: cannot load the window module (" +
                                    (bundle / "Contents" / "Frameworks").string()))
        << run.err;
    EXPECT_TRUE(
        run.err.ends_with("). To install without a window, set "
                          "MORLUNE_INSTALL_HEADLESS=1\n"))
        << run.err;
}

}  // namespace
}  // namespace morlune::test
