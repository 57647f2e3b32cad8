#include "SessionOpener.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RadarTest.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {

namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Puts PATH back as it was.
class SavedPath {
  public:
    // Keeps a copy, since the text getenv points to may change with the next setenv.
    SavedPath() : saved_(std::getenv("PATH")) {}
    ~SavedPath() { setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

// A file that does not exist yet reads as empty, which lets a caller poll for it before the
// launcher has written anything.
std::string contents(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

using SessionOpenerTest = RadarTest;

TEST_F(SessionOpenerTest, OpensInTheFirstWiredEditorOnPathElseInTheDesktopsHandler) {
    // An editor is chosen only if its launcher is on PATH and its folder holds the extension. In
    // the third case Cursor lacks the first and VS Code the second, which leaves Windsurf.
    struct Case {
        const char* name;
        std::vector<const char*> launchers;  // stand-ins on PATH
        std::vector<const char*> wired;      // editor folders holding the extension
        const char* expected;                // the launcher called; "" for the desktop's handler
    };
    const Case cases[] = {
        {"VS Code wired", {"code", "cursor"}, {".vscode", ".cursor"}, "code"},
        {"VS Code on PATH but not wired", {"code", "cursor"}, {".cursor"}, "cursor"},
        {"Cursor wired but not on PATH",
         {"code", "windsurf"},
         {".cursor", ".windsurf"},
         "windsurf"},
        {"no launcher on PATH", {}, {".vscode"}, ""},
        {"launchers but no extension", {"code", "cursor", "windsurf"}, {}, ""},
    };
    FolderHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    // Stands outside the loop, so it holds the PATH from before the first case and not one that a
    // case has set.
    SavedPath savedPath;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home, bin, project;
        for (const char* launcher : c.launchers)
            test::writeFile(bin / launcher, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.called\"\n");
        for (const char* launcher : c.launchers)
            fs::permissions(bin / launcher, fs::perms::owner_all);
        for (const char* editor : c.wired)
            fs::create_directories(home / editor / "extensions" / "morlune.focus-1.4.0");
        // A file of that name is no extension.
        test::writeFile(home / ".vscode" / "extensions" / "morlune.focus-0.1.0", "");
        // The relative entry comes first to show that it does not keep the launchers in the folder
        // after it from being found.
        setenv("PATH", ("relative:" + bin.path().string() + ":/usr/bin:/bin").c_str(), 1);
        // One handler serves all the cases, so what an earlier case opened must be cleared.
        handler.opened.clear();

        // The space shows that the folder is passed as one argument: split in two, it would be
        // written down as two lines and the comparison would fail.
        const std::string folder = (project / "web shop").string();
        fs::create_directories(folder);
        EXPECT_EQ(SessionOpener::Result::opened, SessionOpener(home.path()).open(folder));
        if (*c.expected) {
            const auto record = bin / (std::string(c.expected) + ".called");
            // Made empty first, then written: waits for the whole line.
            EXPECT_TRUE(QTest::qWaitFor([&] { return contents(record) == folder + "\n"; }, 5000))
                << contents(record);
            EXPECT_TRUE(handler.opened.isEmpty());
        } else {
            EXPECT_EQ(QStringList{QString::fromStdString(folder)}, handler.opened);
        }
        for (const char* launcher : c.launchers) {
            // Compared as strings, because comparing two char pointers would compare addresses.
            // Where the desktop's handler is expected, no launcher matches and all are checked.
            if (launcher != std::string(c.expected)) {
                EXPECT_FALSE(fs::exists(bin / (std::string(launcher) + ".called"))) << launcher;
            }
        }
    }
    // The handler is a local object and Qt keeps only a pointer to it, so it has to be taken out
    // before the test returns.
    QDesktopServices::unsetUrlHandler("file");
}

TEST_F(SessionOpenerTest, AFolderThatIsGoneOrNotAbsoluteIsNotOpened) {
    FolderHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    TempFolder home;
    // An absolute path with nothing there, a relative path and an empty one are all answered
    // alike.
    for (const std::string& folder :
         {(home / "gone").string(), std::string("relative/web"), std::string("")}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(SessionOpener::Result::folderMissing, SessionOpener(home.path()).open(folder));
    }
    // Something does exist at this path, but it is a file, and only a folder can be opened.
    test::writeFile(home / "file", "");
    EXPECT_EQ(SessionOpener::Result::folderMissing,
              SessionOpener(home.path()).open((home / "file").string()));
    // No editor is set up in this home, so a folder that was accepted would have ended up in the
    // handler.
    EXPECT_TRUE(handler.opened.isEmpty());
    QDesktopServices::unsetUrlHandler("file");
}

}  // namespace
}  // namespace morlune::tray_app
