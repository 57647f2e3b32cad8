/*
 * Puts the carried extension into the supported editors found in the home, and takes it out again.
 * Installing reads the payload's version once, then for each editor clears other copies, copies
 * the files unless an identical copy is there, and rewrites the editor's index last. Uninstalling
 * removes the copies and then the index entries. Both go by the same folder name prefixes and
 * editor list, so what one writes the other finds.
 */
#include "extension/ExtensionsStep.h"

#include "engine/Json.h"
#include "engine/Lang.h"
#include "engine/SameContent.h"
#include "extension/ExtensionIndex.h"

namespace morlune {

namespace {

// What an extension copy is made of.
constexpr const char* copiedFiles[] = {"package.json", "extension.js"};

const std::string extensionId = "morlune.focus";
// What the folder is named after when the payload does not say its own version.
const std::string fallbackVersion = "0.0.8";

// Every earlier copy of ours, and of the predecessor's, would load beside the new one. The bare
// name without a dash is not a copy we made.
bool isExtensionCopy(const std::string& folderName) {
    return folderName.starts_with(extensionId + "-") || folderName.starts_with("quillhaven.focus-");
}

// No editor at all is a success marked as skipped. With editors found, one that took the extension
// is enough for success, and the failed ones are then named in the detail: VS Code installed and
// Cursor failed is still ok. Only when each one found failed is the step a failure.
StepResult extensionsResult(std::vector<std::string> installed,
                            const std::vector<std::string>& failed) {
    if (installed.empty() && failed.empty())
        return {.step = InstallStep::extensions,
                .ok = true,
                .detail = L("没检测到 VS Code / Cursor / Windsurf，已跳过",
                            "No VS Code / Cursor / Windsurf found — skipped"),
                .skipped = true};
    if (installed.empty())
        return {.step = InstallStep::extensions,
                .ok = false,
                .detail = L("装入 ", "Could not install into ") + joinNames(failed) +
                          L(" 失败，跳转落点高亮不会出现", " — jump highlights won't appear")};
    // Built before `installed` is moved into the result below.
    std::string detail = L("已装入 ", "Installed into ") + joinNames(installed) +
                         L("，重载窗口后生效", " — reload the window");
    if (!failed.empty()) detail += L("；", "; failed for ") + joinNames(failed) + L(" 失败", "");
    return {.step = InstallStep::extensions,
            .ok = true,
            .detail = std::move(detail),
            .editors = std::move(installed)};
}

}  // namespace

// Each folder is relative to the home, and its presence there is what counts as having the editor.
const std::vector<Editor>& editors() {
    static const std::vector<Editor> supported{
        {".vscode", "VS Code"}, {".cursor", "Cursor"}, {".windsurf", "Windsurf"}};
    return supported;
}

StepResult ExtensionsStep::install() {
    const auto payload = context_.payloadItem("vscode-extension");
    if (!payload)
        return {.step = InstallStep::extensions,
                .ok = false,
                .detail =
                    L("安装包损坏：找不到扩展文件", "Broken package: extension files are missing")};
    // An unreadable version does not stop the install, it only changes the folder's name and the
    // index entry.
    const std::string version = extensionVersion(*payload).value_or(fallbackVersion);

    std::vector<std::string> installed;
    std::vector<std::string> failed;
    for (const auto& editor : editors()) {
        const fs::path folder = context_.paths.home / editor.folder;
        // One editor's failure does not keep the next from being tried.
        if (!context_.system.exists(folder)) continue;
        (installInto(folder / "extensions", *payload, version) ? installed : failed)
            .push_back(editor.displayName);
    }
    return extensionsResult(std::move(installed), failed);
}

// What was made before a failure stays, and the index is then left as it was: it must never
// list a folder that did not receive both files.
bool ExtensionsStep::installInto(const fs::path& extensions, const fs::path& payload,
                                 const std::string& version) {
    System& system = context_.system;
    if (!system.makeFolder(extensions).ok()) return false;
    // Version "1.4.0" gives the folder morlune.focus-1.4.0.
    const fs::path destination = extensions / (extensionId + "-" + version);
    // A copy that is already this one, byte for byte, stays as it is.
    const bool current = holdsCopy(destination, payload);
    // An outdated folder of the same version matches the prefix too and is removed here, so that
    // the copying below does not mix with old files. Only a current destination is spared.
    // `current` must therefore be worked out before this loop.
    if (const auto names = system.list(extensions); names.ok())
        for (const auto& name : names.value())
            if (isExtensionCopy(name) && !(current && extensions / name == destination))
                (void)system.remove(extensions / name);
    if (!current) {
        if (!system.makeFolder(destination).ok()) return false;
        for (const char* file : copiedFiles)
            if (!system.copy(payload / file, destination / file).ok()) return false;
    }
    return reindexExtensions(system, extensions, IndexEntry{extensionId, version, destination});
}

// True only when the folder has exactly the copied files, each with the payload's bytes and
// checked against its permissions.
bool ExtensionsStep::holdsCopy(const fs::path& destination, const fs::path& payload) {
    System& system = context_.system;
    const auto names = system.list(destination);
    // The count catches leftovers: with two entries in the folder and both files matched below,
    // there is no room for a third. A folder that cannot be listed counts as no copy, which leads
    // to a fresh one.
    if (!names.ok() || names.value().size() != std::size(copiedFiles)) return false;
    for (const char* file : copiedFiles) {
        const auto bytes = system.readFile(payload / file);
        // A payload file that cannot be read also gives false, so the copying is tried and reports
        // the failure.
        if (!bytes.ok() || !holdsAlready(system, destination / file, bytes.value(),
                                         system.permissionsOf(payload / file)))
            return false;
    }
    return true;
}

// None lets the caller fall back to a version of its own; the type is checked before the value is
// taken as a string.
std::optional<std::string> ExtensionsStep::extensionVersion(const fs::path& from) {
    const auto manifest = context_.system.readFile(from / "package.json");
    if (!manifest.ok()) return std::nullopt;
    const auto parsed = parseJson(manifest.value());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto version = parsed->find("version");
    if (version == parsed->end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

// Goes through the supported editors without asking whether each is there: a folder that cannot be
// listed just adds nothing to the removal. The copies of all editors are recorded together as one
// item.
Uninstalled ExtensionsStep::uninstall() {
    Removal copies;
    for (const auto& editor : editors()) {
        const fs::path folder = context_.paths.home / editor.folder / "extensions";
        if (const auto names = context_.system.list(folder); names.ok())
            for (const auto& name : names.value())
                if (isExtensionCopy(name)) copies.add(context_.removeIfPresent(folder / name));
        (void)reindexExtensions(context_.system, folder, std::nullopt);
    }
    Uninstalled uninstalled;
    uninstalled.record(L("编辑器扩展", "editor extension"), copies);
    return uninstalled;
}

}  // namespace morlune
