/*
 * Puts the hook scripts from the app payload into the hooks folder, then wires the two agents'
 * configs. The wiring comes after the copying, and a missing payload folder or a failed copy
 * returns before any config is touched. Both wiring results are folded into one StepResult.
 */
#include "engine/InstallerCore.h"
#include "engine/Lang.h"
#include "wiring/HookScriptFiles.h"

namespace morlune {

const std::vector<std::string>& InstallerCore::hookScripts() {
    static const std::vector<std::string> scripts{statusScriptName, "morlune-usage.py"};
    return scripts;
}

StepResult InstallerCore::installHooks() {
    const StepResult brokenPackage{
        InstallStep::hooks, false,
        L("安装包损坏：找不到 hook 脚本", "Broken package: hook scripts are missing")};
    const auto app = payloadApp();
    if (!app) return brokenPackage;
    const fs::path source = *app / "Contents" / "Resources" / "hooks";
    if (!system_.exists(source)) return brokenPackage;

    // The usage script is only carried along; the agents run the status script.
    Status placed = system_.makeFolder(paths.hooksDir());
    for (const auto& name : hookScripts()) {
        if (!placed.ok()) break;
        if (system_.exists(source / name))
            placed = placeScript(system_, source / name, paths.hooksDir() / name);
    }
    if (!placed.ok())
        return {InstallStep::hooks, false,
                L("写入 ~/.claude/hooks 失败：", "Writing ~/.claude/hooks failed: ") +
                    placed.description()};

    // A failed settings wiring does not stop the Codex one. The step's success follows settings
    // alone, and Codex's outcome travels in its own field.
    const SettingsWiring settings = wireSettings();
    const CodexWiring codex = wireCodex(source);
    return {InstallStep::hooks, settings.ok, settings.note + L("；", "; ") + codex.note,
            codex.outcome, codex.note};
}

}  // namespace morlune
