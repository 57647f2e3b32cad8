#include "engine/DesktopEntry.h"

#include <sstream>
#include <vector>

namespace morlune {

namespace {

constexpr const char* entryName = "morlune.desktop";
constexpr const char* iconName = "morlune";
constexpr const char* ownMark = "X-Morlune-Installed=true";
constexpr const char* autostartKey = "X-GNOME-Autostart-enabled";
constexpr const char* databaseTool = "/usr/bin/update-desktop-database";

// A folder of the desktop's: where our files in it go, and the folder above which an uninstall
// removes none that it emptied (the home, or the folder the user named, which stays).
struct DesktopFolder {
    fs::path path;
    fs::path kept;
};

// The folder that an XDG base-folder variable names when it holds an absolute path, as the
// desktop reads it, else `usual` under the home. A sandbox keeps everything under its own home.
DesktopFolder desktopFolder(const StepContext& context, const char* variable,
                            const fs::path& usual) {
    const InstallPaths& paths = context.paths;
    if (!paths.isSandboxed) {
        const Environment environment = context.system.environment();
        const auto found = environment.find(variable);
        if (found != environment.end() && fs::path(found->second).is_absolute()) {
            fs::path moved = fs::path(found->second).lexically_normal();
            if (!moved.has_filename()) moved = moved.parent_path();
            return {moved, moved};
        }
    }
    return {paths.home / usual, paths.home};
}
DesktopFolder dataHome(const StepContext& context) {
    return desktopFolder(context, "XDG_DATA_HOME", fs::path(".local") / "share");
}
DesktopFolder configHome(const StepContext& context) {
    return desktopFolder(context, "XDG_CONFIG_HOME", ".config");
}
fs::path menuFolder(const StepContext& context) {
    return dataHome(context).path / "applications";
}
fs::path iconTheme(const StepContext& context) {
    return dataHome(context).path / "icons" / "hicolor";
}
fs::path autostartEntry(const StepContext& context) {
    return configHome(context).path / "autostart" / entryName;
}

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);)
        if (each == line) return true;
    return false;
}

// The entry at `path` when it is one of ours; none when nothing or someone else's is there.
std::optional<std::string> ownEntry(System& system, const fs::path& path) {
    auto text = system.readFile(path);
    if (!text.ok() || !hasLine(text.value(), ownMark)) return std::nullopt;
    return std::move(text.value());
}

// Our icons in an icon theme folder, relative to it: <size>/apps/morlune.<svg|png>.
std::vector<fs::path> iconsIn(System& system, const fs::path& theme) {
    std::vector<fs::path> icons;
    const auto sizes = system.list(theme);
    if (!sizes.ok()) return icons;
    for (const auto& size : sizes.value())
        for (const char* extension : {".svg", ".png"}) {
            const fs::path icon = fs::path(size) / "apps" / (std::string(iconName) + extension);
            if (system.exists(theme / icon)) icons.push_back(icon);
        }
    return icons;
}

// The desktop caches which entries open which file types. Ours opens none, so the cache only
// needs a refresh where there is one; a folder without it is left without it.
void refreshDesktopDatabase(System& system, const fs::path& folder) {
    if (system.exists(folder / "mimeinfo.cache"))
        (void)system.runTool(databaseTool, {folder.string()}, false);
}

// The folders that the install made for our files go with them, so that a home without a desktop
// looks as it did; a folder that holds anything else stays.
void removeEmptyFolders(System& system, fs::path folder, const fs::path& home) {
    for (; folder != home && folder.has_relative_path(); folder = folder.parent_path()) {
        const auto names = system.list(folder);
        if (!names.ok() || !names.value().empty() || !system.remove(folder).ok()) return;
    }
}

// Whether `text` is well-formed UTF-8, which every string of a desktop entry must be: no stray
// or missing continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xC2 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void writeEntry(System& system, const fs::path& path, const std::string& text) {
    if (system.makeFolder(path.parent_path()).ok()) (void)system.writeFileAtomically(path, text);
}

}  // namespace

std::string desktopExecValue(const fs::path& program) {
    // One argument in double quotes, inside which ", `, $ and \ take a backslash...
    std::string quoted = "\"";
    for (const char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // ...then a literal % is doubled, as it starts a field code, and the value as a whole is
    // escaped as every string of the file is, so each backslash of the quoting is written twice.
    std::string value;
    for (const char c : quoted) {
        switch (c) {
            case '%':
                value += "%%";
                break;
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    // GLib checks that the program exists before it turns %% back into %, and hides an entry
    // whose program it cannot find; env, found anywhere, runs the program in its place.
    if (program.string().find('%') != std::string::npos) return "env " + value;
    return value;
}

std::string desktopEntry(const fs::path& program, std::optional<bool> autostartEnabled) {
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Morlune\n"
        "Comment=Shows the state of your Claude Code sessions\n"
        "Comment[zh_CN]=显示你的 Claude Code 会话状态\n"
        "Exec=" +
        desktopExecValue(program) +
        "\n"
        "Icon=" +
        iconName +
        "\n"
        "Categories=Development;\n"
        "StartupNotify=false\n" +
        ownMark + "\n";
    if (autostartEnabled)
        text += std::string(autostartKey) + "=" + (*autostartEnabled ? "true" : "false") + "\n";
    return text;
}

void installDesktopEntry(const StepContext& context) {
    System& system = context.system;
    const InstallPaths& paths = context.paths;
    const auto program = system.bundleExecutable(paths.installedApp());
    // No desktop can start an entry that is not UTF-8, and an icon without its entry is clutter.
    if (!program || !isUtf8(program->string())) return;

    const fs::path carriedIcons =
        paths.installedApp() / "Contents" / "Resources" / "icons" / "hicolor";
    for (const auto& icon : iconsIn(system, carriedIcons)) {
        const auto drawing = system.readFile(carriedIcons / icon);
        if (drawing.ok()) writeEntry(system, iconTheme(context) / icon, drawing.value());
    }

    // A file of the user's own under our name stays as the user made it.
    const fs::path menuEntry = menuFolder(context) / entryName;
    if (!system.exists(menuEntry) || ownEntry(system, menuEntry)) {
        writeEntry(system, menuEntry, desktopEntry(*program));
        refreshDesktopDatabase(system, menuFolder(context));
    }

    // The app may have moved since the user turned start at login on or off.
    if (const auto autostart = ownEntry(system, autostartEntry(context))) {
        const bool enabled = !hasLine(*autostart, std::string(autostartKey) + "=false");
        writeEntry(system, autostartEntry(context), desktopEntry(*program, enabled));
    }
}

Removal removeDesktopEntry(const StepContext& context) {
    System& system = context.system;
    Removal removal;
    const fs::path menuEntry = menuFolder(context) / entryName;
    if (ownEntry(system, menuEntry)) {
        removal.add(context.removeIfPresent(menuEntry));
        refreshDesktopDatabase(system, menuFolder(context));
    }
    if (ownEntry(system, autostartEntry(context)))
        removal.add(context.removeIfPresent(autostartEntry(context)));
    for (const auto& icon : iconsIn(system, iconTheme(context))) {
        removal.add(context.removeIfPresent(iconTheme(context) / icon));
        removeEmptyFolders(system, (iconTheme(context) / icon).parent_path(),
                           dataHome(context).kept);
    }
    removeEmptyFolders(system, menuFolder(context), dataHome(context).kept);
    removeEmptyFolders(system, iconTheme(context), dataHome(context).kept);
    removeEmptyFolders(system, autostartEntry(context).parent_path(), configHome(context).kept);
    return removal;
}

}  // namespace morlune
