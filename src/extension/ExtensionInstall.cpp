#include "engine/InstallerCore.h"
#include "engine/Lang.h"

namespace morlune {

namespace {

const std::string extensionId = "morlune.focus";
// What the folder is named after when the payload does not say its own version.
const std::string fallbackVersion = "0.0.8";

StepResult extensionsResult(std::vector<std::string> installed,
                            const std::vector<std::string>& failed) {
    if (installed.empty() && failed.empty())
        return {InstallStep::extensions,
                true,
                L("没检测到 VS Code / Cursor / Windsurf，已跳过",
                  "No VS Code / Cursor / Windsurf found — skipped"),
                CodexOutcome::absent,
                "",
                /*skipped=*/true};
    if (installed.empty())
        return {InstallStep::extensions, false,
                L("装入 ", "Could not install into ") + joinNames(failed) +
                    L(" 失败，跳转落点高亮不会出现", " — jump highlights won't appear")};
    std::string detail = L("已装入 ", "Installed into ") + joinNames(installed) +
                         L("，重载窗口后生效", " — reload the window");
    if (!failed.empty()) detail += L("；", "; failed for ") + joinNames(failed) + L(" 失败", "");
    return {InstallStep::extensions, true, detail, CodexOutcome::absent, "", false,
            std::move(installed)};
}

}  // namespace

// Every earlier copy of ours, and of the predecessor's, would load beside the new one. The bare
// name without a dash is not a copy we made.
bool InstallerCore::isExtensionCopy(const std::string& folderName) {
    return folderName.starts_with(extensionId + "-") || folderName.starts_with("quillhaven.focus-");
}

const std::vector<Editor>& InstallerCore::editors() {
    static const std::vector<Editor> supported{
        {".vscode", "VS Code"}, {".cursor", "Cursor"}, {".windsurf", "Windsurf"}};
    return supported;
}

StepResult InstallerCore::installExtensions() {
    const auto payload = payloadExtension();
    if (!payload)
        return {InstallStep::extensions, false,
                L("安装包损坏：找不到扩展文件", "Broken package: extension files are missing")};
    const std::string version = extensionVersion(*payload).value_or(fallbackVersion);

    // What was made before a failure stays, and the index is then left as it was: it must never
    // list a folder that did not receive both files.
    auto installInto = [&](const fs::path& extensions) {
        if (!system_.makeFolder(extensions).ok()) return false;
        if (const auto names = system_.list(extensions); names.ok())
            for (const auto& name : names.value())
                if (isExtensionCopy(name)) (void)system_.remove(extensions / name);
        const fs::path destination = extensions / (extensionId + "-" + version);
        if (!system_.makeFolder(destination).ok()) return false;
        for (const char* file : {"package.json", "extension.js"})
            if (!system_.copy(*payload / file, destination / file).ok()) return false;
        return reindexExtensions(extensions, IndexEntry{extensionId, version, destination});
    };

    std::vector<std::string> installed;
    std::vector<std::string> failed;
    for (const auto& editor : editors()) {
        const fs::path folder = paths.home / editor.folder;
        if (!system_.exists(folder)) continue;
        (installInto(folder / "extensions") ? installed : failed).push_back(editor.displayName);
    }
    return extensionsResult(std::move(installed), failed);
}

}  // namespace morlune
