#include "steps/app/DesktopEntry.h"
#include "domain/Bundle.h"

#include <algorithm>
#include <vector>

#include "steps/app/OwnFiles.h"
#include "contract/DesktopEntry.h"
#include "contract/Utf8.h"
#include "domain/InstallRecord.h"
#include "domain/SameContent.h"

namespace morlune {

namespace {

using desktop::autostartKey;
using desktop::iconName;
using desktop::ownMark;
constexpr const char* databaseTool = "/usr/bin/update-desktop-database";

fs::path menuFolder(const InstallPaths& paths) {
    return paths.dataHome() / "applications";
}
fs::path autostartEntry(const InstallPaths& paths) {
    return desktop::autostartEntry(paths.configHome());
}

// The entry at `path` when it is one of ours (OwnFiles.h).
std::optional<std::string> ownEntry(System& system, const fs::path& path) {
    return ownFile(system, path, ownMark);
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

fs::path carriedIconTheme(const fs::path& app) {
    return app / "Contents" / "Resources" / "icons" / "hicolor";
}

// An icon file carries no mark of ours, so the icon at `icon` in the theme is ours when an
// install created it, or when it is byte for byte the one the installed app, or the app the
// installer carries, holds. Anything else there is the user's, even under our name.
bool isOwnIcon(const StepContext& context, const InstallRecord& record, const fs::path& icon) {
    System& system = context.system;
    const fs::path placed = iconTheme(context.paths) / icon;
    if (!system.isPlainFile(placed)) return false;
    if (record.holds(placed)) return true;
    const auto bytes = system.readFile(placed);
    if (!bytes.ok()) return false;
    std::vector<fs::path> apps{context.paths.installedApp()};
    if (const auto carried = context.payloadApp()) apps.push_back(*carried);
    for (const auto& app : apps) {
        const auto original = system.readFile(carriedIconTheme(app) / icon);
        if (original.ok() && original.value() == bytes.value()) return true;
    }
    return false;
}

// The desktop caches which entries open which file types. Ours opens none, so the cache only
// needs a refresh where there is one; a folder without it is left without it.
void refreshDesktopDatabase(System& system, const fs::path& folder) {
    if (system.exists(folder / "mimeinfo.cache"))
        (void)system.runTool(databaseTool, {folder.string()});
}

// The entries and icons are readable by all.
constexpr fs::perms entryMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

}  // namespace

fs::path iconTheme(const InstallPaths& paths) {
    return paths.dataHome() / "icons" / "hicolor";
}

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
        "Comment=Shows the state of your coding agents' sessions: Claude Code, Codex, Gemini "
        "CLI, Copilot, Qwen Code, opencode\n"
        "Comment[zh_CN]=显示你的编程智能体会话的状态：Claude Code、Codex、Gemini CLI、Copilot、"
        "Qwen Code、opencode\n"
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
    const auto program = bundleExecutable(system, paths.installedApp());
    // No desktop can start an entry that is not UTF-8, and an icon without its entry is clutter.
    if (!program || !utf8::isWellFormed(program->string())) return;

    const InstallRecord record = InstallRecord::load(system, paths).value_or(InstallRecord{});
    const fs::path carriedIcons = carriedIconTheme(paths.installedApp());
    // Icons first, the menu entry last: once it is in place, so is everything else.
    OwnFilesToPlace files(system);
    for (const auto& icon : iconsIn(system, carriedIcons)) {
        // An icon of the user's own under our name stays as the user made it.
        if (system.exists(iconTheme(paths) / icon) && !isOwnIcon(context, record, icon)) continue;
        auto drawing = system.readFile(carriedIcons / icon);
        if (drawing.ok()) files.add(iconTheme(paths) / icon, std::move(drawing.value()), entryMode);
    }

    // The app may have moved since the user turned start at login on or off.
    if (const auto autostart = ownEntry(system, autostartEntry(paths))) {
        const bool enabled = !hasLine(*autostart, std::string(autostartKey) + "=false");
        files.add(autostartEntry(paths), desktopEntry(*program, enabled), entryMode);
    }

    // A file of the user's own under our name stays as the user made it.
    const fs::path menuEntry = desktop::menuEntry(paths.dataHome());
    const bool menuChanges = (!system.exists(menuEntry) || ownEntry(system, menuEntry)) &&
                             files.add(menuEntry, desktopEntry(*program), entryMode);
    // The cache changes only with the entries: a reinstall that wrote none leaves it.
    if (files.place() && menuChanges) refreshDesktopDatabase(system, menuFolder(paths));
}

DesktopEntryState inspectDesktopEntry(const StepContext& context) {
    System& system = context.system;
    const InstallPaths& paths = context.paths;
    const auto program = bundleExecutable(system, paths.installedApp());
    const auto entry = ownEntry(system, desktop::menuEntry(paths.dataHome()));
    DesktopEntryState state{.menuEntry = program && entry == desktopEntry(*program)};
    const fs::path carriedIcons = carriedIconTheme(paths.installedApp());
    const auto carried = iconsIn(system, carriedIcons);
    state.icons =
        !carried.empty() && std::all_of(carried.begin(), carried.end(), [&](const fs::path& icon) {
            const auto drawing = system.readFile(carriedIcons / icon);
            return drawing.ok() && holdsAlready(system, iconTheme(paths) / icon, drawing.value());
        });
    return state;
}

Removal removeDesktopEntry(const StepContext& context) {
    System& system = context.system;
    const InstallPaths& paths = context.paths;
    const InstallRecord record = InstallRecord::load(system, paths).value_or(InstallRecord{});
    Removal removal;
    const fs::path menuEntry = desktop::menuEntry(paths.dataHome());
    if (ownEntry(system, menuEntry)) {
        const auto removed = context.removeIfPresent(menuEntry, paths.dataHome());
        removal.add(removed);
        if (removed && removed->ok()) refreshDesktopDatabase(system, menuFolder(paths));
    }
    if (ownEntry(system, autostartEntry(paths)))
        removal.add(context.removeIfPresent(autostartEntry(paths), paths.configHome()));
    for (const auto& icon : iconsIn(system, iconTheme(paths)))
        if (isOwnIcon(context, record, icon))
            removal.add(context.removeIfPresent(iconTheme(paths) / icon, paths.dataHome()));
    return removal;
}

std::vector<fs::path> desktopEntryCreations(const StepContext& context) {
    std::vector<fs::path> folders{menuFolder(context.paths)};
    if (const auto carried = context.payloadApp())
        for (const auto& icon : iconsIn(context.system, carriedIconTheme(*carried)))
            folders.push_back(iconTheme(context.paths) / icon.parent_path());
    return folders;
}

std::vector<fs::path> desktopEntryFolders(System& system, const InstallPaths& paths) {
    std::vector<fs::path> folders{menuFolder(paths), autostartEntry(paths).parent_path()};
    if (const auto sizes = system.list(iconTheme(paths)); sizes.ok())
        for (const auto& size : sizes.value()) folders.push_back(iconTheme(paths) / size / "apps");
    return folders;
}

}  // namespace morlune
