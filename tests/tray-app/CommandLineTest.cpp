// The app's command line, run as a user runs it: --help and --version answer and touch nothing,
// anything else is refused on one line.
#include <gtest/gtest.h>

#include "Programs.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// Runs the built app once for each case, with a home and a language of its own, and checks its
// status, both output streams and the folder afterwards. The refusals exit with 2, print nothing
// on stdout and name the argument at fault.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesTheRestBeforeDoingAnything) {
    // The argument named is the first that does not fit, not simply the first: `now` after
    // --version, or the second --json after list. -platform is an option Qt itself would accept,
    // so its refusal shows that the app judges the arguments before Qt takes any away.
    const struct Case {
        std::vector<std::string> arguments;
        const char* language;
        int status;
        std::string output;  // how it starts
        std::string errors;
    } cases[] = {
        {{"--help"}, "C.UTF-8", 0, "Usage: morlune [--help | --version]\n", ""},
        {{"--help"}, "zh_CN.UTF-8", 0, "用法：morlune [--help | --version]\n", ""},
        {{"--version"}, "C.UTF-8", 0, "morlune 1.0\n", ""},
        {{"--verbose"},
         "C.UTF-8",
         2,
         "",
         "morlune: unknown argument \"--verbose\"; see morlune --help\n"},
        {{"--version", "now"},
         "C.UTF-8",
         2,
         "",
         "morlune: unknown argument \"now\"; see morlune --help\n"},
        {{"list", "--json", "--json"},
         "C.UTF-8",
         2,
         "",
         "morlune: unknown argument \"--json\"; see morlune --help\n"},
        {{"list", "--all"},
         "C.UTF-8",
         2,
         "",
         "morlune: unknown argument \"--all\"; see morlune --help\n"},
        {{"-platform", "offscreen"},
         "zh_CN.UTF-8",
         2,
         "",
         "morlune：不支持的参数“-platform”；用法见 morlune --help\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.language);
        TempFolder temp;
        // Only the home is made. The runtime folder `run` is named in the environment but does not
        // exist, so it would show up in the listing below if the app created it.
        fs::create_directories(temp / "home");
        // No display either: a window it tried to open would fail it.
        std::vector<std::string> command = {MORLUNE_APP};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = runProgram(
            command, {"HOME=" + (temp / "home").string(), "LANG=" + std::string(c.language),
                      "XDG_RUNTIME_DIR=" + (temp / "run").string(), "PATH=/usr/bin:/bin"});
        EXPECT_EQ(c.status, run.status);
        // Only the beginning is compared, as the help goes on after its usage line.
        EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
        // Every text starts with an empty one, so the line above proves nothing for the refusals;
        // this one demands that their output is empty.
        EXPECT_EQ(c.output.empty(), run.output.empty()) << run.output;
        EXPECT_EQ(c.errors, run.errors);
        // Nothing may appear beside the home, and the next line checks that nothing appeared
        // inside it.
        EXPECT_EQ(std::vector<std::string>{"home"}, test::namesIn(temp.path()));
        EXPECT_TRUE(fs::is_empty(temp / "home"));
    }
}

// Over SSH or on a server: one line naming `morlune list`, status 2, never Qt's abort; also
// where a display is named that cannot be reached.
TEST(CommandLine, WithoutADisplayTheAppSaysSoInOneLine) {
    // The empty entry stands for no DISPLAY at all and adds nothing to the environment; the other
    // names a display that is expected not to answer.
    for (const char* display : {"", "DISPLAY=:97"}) {
        for (const char* language : {"C.UTF-8", "zh_CN.UTF-8"}) {
            SCOPED_TRACE(std::string(display) + " " + language);
            TempFolder temp;
            fs::create_directories(temp / "home");
            std::vector<std::string> environment = {
                "HOME=" + (temp / "home").string(), "LANG=" + std::string(language),
                "XDG_RUNTIME_DIR=" + (temp / "run").string(), "PATH=/usr/bin:/bin"};
            if (*display) environment.push_back(display);
            const Finished run = runProgram({MORLUNE_APP}, environment);
            // An ordinary exit with 2, where an abort would end the program by a signal.
            EXPECT_EQ(2, run.status);
            EXPECT_EQ("", run.output);
            // The message is compared whole, so a line of Qt's own on stderr would fail the test
            // too.
            EXPECT_EQ(std::string(language) == "C.UTF-8"
                          ? "morlune: no display to show the window on; in a terminal, morlune "
                            "list shows your sessions\n"
                          : "morlune：没有可以显示窗口的显示服务器；在终端里用 morlune list 查看会话\n",
                      run.errors);
        }
    }
}

}  // namespace
}  // namespace morlune::tray_app
