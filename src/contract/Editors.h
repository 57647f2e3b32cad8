#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The editors that receive the extension, and what the extension's copies are called there.
// Header-only, so that the tray app, which links nothing of the installer, finds the copies the
// installer made by the same names.
namespace morlune {

// A code editor that can receive the extension: its folder under the home folder, its name, and
// the program on PATH that opens a folder in it.
struct Editor {
    std::string folder;
    std::string displayName;
    std::string launcher;
};

// VS Code, Cursor and Windsurf, in this order.
inline const std::vector<Editor>& editors() {
    static const std::vector<Editor> supported{{".vscode", "VS Code", "code"},
                                               {".cursor", "Cursor", "cursor"},
                                               {".windsurf", "Windsurf", "windsurf"}};
    return supported;
}

// Where `editor` keeps its extensions in `home`: a folder per extension, and their index,
// extensions.json.
inline std::filesystem::path extensionsFolder(const std::filesystem::path& home,
                                              const Editor& editor) {
    return home / editor.folder / "extensions";
}

// The extension's identifier. Each copy is a folder <editor folder>/extensions/<id>-<version>.
inline const std::string extensionId = "morlune.focus";

}  // namespace morlune
