#include "texts/Catalogue.h"

namespace morlune::texts {

namespace {

// Said or foretold: what a step did, or in a dry run what it would do.
Text toldAs(bool forecast, Text did, Text would) {
    return forecast ? std::move(would) : std::move(did);
}

Text joinedNames(const std::vector<Text>& items) {
    return joined(items, Text("、", ", "));
}

}  // namespace

Text names(const std::vector<std::string>& names) {
    std::vector<Text> items;
    for (const auto& name : names) items.push_back(Text::verbatim(name));
    return joinedNames(items);
}

Text partsSeparator() {
    return {"；", "; "};
}

namespace steps {
Text appTitle() {
    return Text::verbatim("Morlune App");
}
Text hooksTitle() {
    return {"状态 hook", "Status hook"};
}
Text extensionsTitle() {
    return {"编辑器扩展", "Editor extension"};
}
}  // namespace steps

namespace app {
Text brokenPackage() {
    return {"安装包损坏：找不到内嵌的 Morlune.app",
            "Broken package: bundled Morlune.app is missing"};
}
Text copyFailed(const std::string& why) {
    return Text("拷贝失败：", "Copy failed: ") + why;
}
Text installedTo(const std::string& destination, bool forecast) {
    return toldAs(forecast, {"已安装到 ", "Installed to "}, {"将安装到 ", "Would install to "}) +
           destination;
}
Text oldCopyLeft(const std::string& why) {
    return Text("；旧的副本未能移除（下次运行时再移除）：",
                "; the old copy could not be removed (the next run removes it): ") +
           why;
}
}  // namespace app

namespace hooks {
Text brokenPackage() {
    return {"安装包损坏：找不到 hook 脚本", "Broken package: hook scripts are missing"};
}
Text writingHooksFailed(const std::string& why) {
    return Text("写入 ~/.claude/hooks 失败：", "Writing ~/.claude/hooks failed: ") + why;
}
Text writingSettingsFailed(const std::string& why) {
    return Text("写入 settings.json 失败：", "Writing settings.json failed: ") + why;
}
Text settingsWired(bool forecast) {
    return toldAs(forecast,
                  {"已接线 ~/.claude/settings.json", "Wired into ~/.claude/settings.json"},
                  {"将接线 ~/.claude/settings.json", "Would wire into ~/.claude/settings.json"});
}
Text rebuiltConfig(const std::string& name, const std::string& backup) {
    return {"原 " + name + " 无法解析，已备份为 " + backup + " 后重建",
            name + " was unreadable — backed up as " + backup + ", rebuilt"};
}
Text noCodex() {
    return {"未检测到 Codex，已跳过", "No Codex found — skipped"};
}
Text codexBrokenPackage() {
    return {"安装包损坏：找不到 hook 脚本，Codex 未接线",
            "Broken package: hook script missing — Codex not wired"};
}
Text writingCodexHooksFailed(const std::string& why) {
    return Text("写入 ~/.codex/hooks 失败：", "Writing ~/.codex/hooks failed: ") + why;
}
Text writingCodexTableFailed() {
    return {"写入 ~/.codex/hooks.json 失败", "Writing ~/.codex/hooks.json failed"};
}
// Codex runs a new hook only once the user has approved it there.
Text codexWired(bool forecast) {
    return toldAs(forecast,
                  {"已接线 ~/.codex/hooks.json，还需在 Codex 里跑一次 /hooks 批准",
                   "Wired into ~/.codex/hooks.json — run /hooks in Codex to approve it"},
                  {"将接线 ~/.codex/hooks.json，之后还需在 Codex 里跑一次 /hooks 批准",
                   "Would wire into ~/.codex/hooks.json — then run /hooks in Codex to approve it"});
}
Text agentWired(const std::string& agent, const std::string& file, bool forecast) {
    return toldAs(
        forecast, {"已接线 " + agent + "（" + file + "）", "Wired " + agent + " (" + file + ")"},
        {"将接线 " + agent + "（" + file + "）", "Would wire " + agent + " (" + file + ")"});
}
Text writingAgentFailed(const std::string& agent, const std::string& file, const std::string& why) {
    return Text("写入 " + file + " 失败，" + agent + " 未接线：",
                "Writing " + file + " failed — " + agent + " not wired: ") +
           why;
}
Text agentConfigNotJson(const std::string& agent, const std::string& file) {
    return {file + " 不是纯 JSON，已原样保留，" + agent + " 未接线",
            file + " is not plain JSON — left as it is, " + agent + " not wired"};
}
}  // namespace hooks

namespace extensions {
Text brokenPackage() {
    return {"安装包损坏：找不到扩展文件", "Broken package: extension files are missing"};
}
Text noEditor() {
    return {"没检测到 VS Code / Cursor / Windsurf，已跳过",
            "No VS Code / Cursor / Windsurf found — skipped"};
}
Text installedInto(const Text& editors, bool forecast) {
    return toldAs(forecast, {"已装入 ", "Installed into "}, {"将装入 ", "Would install into "}) +
           editors +
           toldAs(forecast, {"，重载窗口后生效", " — reload the window"},
                  {"，重载窗口后生效", " — then reload the window"});
}
Text failedFor(const Text& editors, const Text& reasons) {
    return Text("装入 ", "Could not install into ") + editors +
           Text(" 失败，跳转落点高亮不会出现", " — jump highlights won't appear") +
           Text("：", ": ") + reasons;
}
Text alsoFailedFor(const Text& editors, const Text& reasons) {
    return Text("；", "; failed for ") + editors + Text(" 失败：", ": ") + reasons;
}
Text indexNotAList(const std::string& index) {
    return Text::verbatim(index) + Text("：不是扩展列表", ": not a list of extensions");
}
Text indexNumberWouldChange(const std::string& index) {
    return Text::verbatim(index) + Text("：其中的数字无法原样写回",
                                        ": holds a number that would not be written back as it is");
}
}  // namespace extensions

namespace uninstall {
Text appItem() {
    return Text::verbatim("App");
}
Text hookFilesItem() {
    return {"hook 与状态文件", "hook & state files"};
}
Text settingsItem() {
    return {"settings.json 接线", "settings.json wiring"};
}
Text codexItem() {
    return {"Codex 接线", "Codex wiring"};
}
Text agentItem(const std::string& agent) {
    return Text(agent + " 接线", agent + " wiring");
}
Text extensionItem() {
    return {"编辑器扩展", "editor extension"};
}
Text notRemovedItem(const Text& item, const Text& why) {
    return item + Text("（", " (") + why + Text("）", ")");
}
Text done() {
    return {"已卸载", "Uninstalled"};
}
Text incomplete() {
    return {"卸载未完成", "Uninstall incomplete"};
}
// Each item that stays carries its reason, which may hold commas of its own.
Text notRemoved(const std::vector<Text>& items) {
    return Text("未能移除：", "Not removed: ") + joined(items, partsSeparator());
}
Text nothingInstalled() {
    return {"没找到已安装的内容", "Nothing was installed"};
}
Text removed(const std::vector<Text>& items) {
    return Text("已移除：", "Removed: ") + joinedNames(items);
}
}  // namespace uninstall

namespace lock {
Text stoppedWaiting() {
    return {"已停止等待另一个安装程序", "Stopped waiting for another installer"};
}
Text gaveUpWaiting() {
    return {"另一个安装程序仍在运行，等了 60 秒后放弃；请等它结束后再试",
            "Another installer is still running — gave up after waiting 60 s; try again once it "
            "has finished"};
}
Text notALockFile() {
    return {"~/.morlune-installer.lock 不是安装程序的锁文件，已原样保留；请把它移走后再试",
            "~/.morlune-installer.lock is not the installer's lock file and was left as it is — "
            "move it away and try again"};
}
Text cannotLock(const std::string& why) {
    return Text("无法锁定安装：", "Could not take the installer's lock: ") + why;
}
}  // namespace lock

namespace run {
Text prefix() {
    return {"morlune-installer：", "morlune-installer: "};
}
Text waiting() {
    return prefix() +
           Text("正在等待另一个安装程序结束…", "waiting for another installer to finish…");
}
Text wouldChange() {
    return {"    将改动：", "    would change: "};
}
Text wouldBackUpAs() {
    return {"    将备份为：", "    would back up as: "};
}
Text wouldDo() {
    return {"    将执行：", "    would "};
}
Text dryRunChangedNothing(bool wouldChange) {
    return wouldChange ? Text("试运行：什么都没有改动\n", "dry run: nothing was changed\n")
                       : Text("试运行：没有需要改动的\n", "dry run: nothing to change\n");
}
Text unknownArgument(const std::string& argument) {
    return {"morlune-installer：不认识的参数 “" + argument +
                "”；什么都没有改动。用法见 morlune-installer --help",
            "morlune-installer: unknown argument \"" + argument +
                "\"; nothing was done. See morlune-installer --help"};
}
Text mustBeOneOf(const std::string& variable, const std::string& first, const std::string& second) {
    return {"morlune-installer：" + variable + " 只能是 “" + first + "” 或 “" + second +
                "”；什么都没有改动",
            "morlune-installer: " + variable + " must be \"" + first + "\" or \"" + second +
                "\"; nothing was done"};
}
Text usage() {
    return {
        "用法：morlune-installer [--help | --version]\n"
        "\n"
        "为运行它的用户安装 Morlune：把应用放进应用程序文件夹，把状态钩子接入\n"
        "Claude Code 的 ~/.claude/settings.json（有 Codex、Gemini CLI、Copilot、Qwen Code\n"
        "或 opencode 时也接入它们），\n"
        "并把扩展复制到 VS Code、Cursor 和 Windsurf。不带参数时打开一个小窗口。\n"
        "\n"
        "环境变量：\n"
        "  MORLUNE_INSTALL_HEADLESS=1         不开窗口，打印文字报告\n"
        "  MORLUNE_INSTALL_ACTION=uninstall   （无窗口时）卸载\n"
        "  MORLUNE_INSTALL_REPORT=text|json   报告的格式\n"
        "  MORLUNE_INSTALL_DRYRUN=1           只说会改动什么，什么都不改\n"
        "  MORLUNE_INSTALL_ROOT=<文件夹>      沙盒：一切都写进这个文件夹\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1       打印窗口的布局报告\n"
        "\n"
        "退出状态：0 成功，1 某一步失败或卸载有残留，2 拒绝运行（什么都没有改动）。\n"
        "详见 man morlune-installer。\n",
        "Usage: morlune-installer [--help | --version]\n"
        "\n"
        "Installs Morlune for the user who runs it: puts the app into the applications folder,\n"
        "wires its status hook into Claude Code's ~/.claude/settings.json (and into Codex,\n"
        "Gemini CLI, Copilot, Qwen Code and opencode where present), and copies its extension\n"
        "into VS Code, Cursor and Windsurf. Without arguments it opens a small window.\n"
        "\n"
        "Environment:\n"
        "  MORLUNE_INSTALL_HEADLESS=1         run without a window, print a plain-text report\n"
        "  MORLUNE_INSTALL_ACTION=uninstall   (headless) take everything out again\n"
        "  MORLUNE_INSTALL_REPORT=text|json   the report's form\n"
        "  MORLUNE_INSTALL_DRYRUN=1           only tell what would change; change nothing\n"
        "  MORLUNE_INSTALL_ROOT=<folder>      sandbox: write everything into this folder\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1       print the window's layout report\n"
        "\n"
        "Exit status: 0 success, 1 a step failed or the uninstall left something, 2 refused\n"
        "(nothing was changed).\n"
        "More in man morlune-installer.\n"};
}
Text userNumber(unsigned number) {
    return Text("编号 ", "uid ") + std::to_string(number);
}
Text foreignHome(const std::string& home, const Text& owner) {
    return prefix() +
           Text("以 root 身份运行，但主文件夹 ", "running as root, but the home folder ") + home +
           Text(" 属于 ", " belongs to ") + owner +
           Text("：装进去的文件会归 root 所有，",
                ": what an install put there would belong to root, out of ") +
           owner +
           Text(" 之后无法更改。什么都没有改动。请以 ",
                "'s reach. Nothing was changed. Run the installer as ") +
           owner +
           Text(" 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙盒。",
                ", or set MORLUNE_INSTALL_ROOT to install into a sandbox.");
}
Text foreignFolder(const std::string& folder, const Text& owner) {
    return prefix() + Text("以 root 身份运行，但 ", "running as root, but ") + folder +
           Text(" 属于 ", " belongs to ") + owner +
           Text("：root 不会在其他用户掌控的目录里写入或删除任何东西。什么都没有改动。请以 ",
                ": root writes into and deletes from no tree that another user controls. "
                "Nothing was changed. Run the installer as ") +
           owner +
           Text(" 身份运行，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件夹。",
                ", or point MORLUNE_INSTALL_ROOT at a folder of root's own.");
}
Text headlessHint() {
    return {"要不开窗口安装，请设置 MORLUNE_INSTALL_HEADLESS=1",
            "To install without a window, set MORLUNE_INSTALL_HEADLESS=1"};
}
// Qt would abort with a core dump without one.
Text noDisplay() {
    return prefix() +
           Text("没有找到显示器（既没有 X11，也没有 Wayland）。",
                "no display found (neither X11 nor Wayland). ") +
           headlessHint();
}
Text bundleNotFound() {
    return {"找不到安装器的程序包", "the installer bundle was not found"};
}
Text cannotLoadWindow(const Text& problem) {
    return prefix() + Text("无法加载窗口模块（", "cannot load the window module (") + problem +
           Text("）。", "). ") + headlessHint();
}
}  // namespace run

}  // namespace morlune::texts
