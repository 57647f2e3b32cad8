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

// "A", "A or B", "A, B or C".
Text alternatives(const std::vector<std::string>& names) {
    if (names.size() < 2) return texts::names(names);
    return texts::names({names.begin(), names.end() - 1}) + Text(" 或 ", " or ") +
           Text::verbatim(names.back());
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
Text restartSession(const std::vector<std::string>& agents) {
    if (agents.empty()) return {"重开会话即可看到状态", "Restart your session to see it light up"};
    return Text("重开一个 ", "Restart a ") + alternatives(agents) +
           Text(" 会话即可看到状态", " session to see it light up");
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

namespace status {
Text appMissing(const std::string& where) {
    return Text("未安装（", "not installed (") + where + Text("）", ")");
}
Text appCurrent(const std::string& version, const std::string& where) {
    return Text("版本 ", "version ") + version +
           Text("，与安装程序携带的一致，位于 ", ", the installer's own, in ") + where;
}
Text appOtherVersion(const std::string& version, const std::string& where,
                     const std::string& carried) {
    return Text("版本 ", "version ") + version + Text("，位于 ", " in ") + where +
           Text("；安装程序携带的是 ", "; the installer carries ") + carried;
}
Text appDiffers(const std::string& version, const std::string& where) {
    return Text("版本 ", "version ") + version + Text("，位于 ", " in ") + where +
           Text("，但与安装程序携带的副本不同", ", but it differs from the installer's copy");
}
Text menuItem() {
    return {"菜单项", "Menu entry"};
}
Text menu(bool entry, bool icons) {
    if (!entry) return {"不在应用程序菜单里", "not in the application menu"};
    return icons
               ? Text("在应用程序菜单里，带图标", "in the application menu, with its icon")
               : Text("在应用程序菜单里，但缺少图标", "in the application menu, without its icon");
}
Text notFound() {
    return {"未检测到", "not found"};
}
Text agent(bool wired, bool scriptsCurrent, const std::optional<std::string>& lastRecord) {
    Text told = wired ? Text("hook 已接线", "hook wired") : Text("hook 未接线", "hook not wired");
    told += scriptsCurrent ? Text("，脚本是最新的", ", scripts current")
                           : Text("，脚本缺失或已改动", ", scripts missing or changed");
    if (!lastRecord) return told + Text("；还没有记录", "; no record yet");
    return told + Text("；最近一次记录：", "; last record ") + *lastRecord;
}
Text extension(const std::optional<std::string>& version, bool listed, bool current) {
    if (!version) return {"未安装扩展", "extension not installed"};
    const Text copy = Text("扩展 ", "extension ") + *version;
    if (!listed)
        return copy + Text("，但 extensions.json 没有列出", ", not listed in extensions.json");
    if (!current) return copy + Text("，与安装程序携带的副本不同", ", not the installer's copy");
    return copy + Text("，已列入 extensions.json", ", listed in extensions.json");
}
Text recordItem() {
    return {"安装记录", "Install record"};
}
Text record(bool record, bool originals) {
    const Text kept = record ? Text("已保存", "kept")
                             : Text("缺失：卸载时能找回的会少一些",
                                    "missing: an uninstall would find less to take away");
    return kept + (originals ? Text("；配置文件原件已保存", "; originals of your config files kept")
                             : Text("；没有配置文件原件", "; no originals of config files"));
}
Text summary(bool complete) {
    return complete ? Text("一切都已就位\n", "Everything is in place\n")
                    : Text("有些没有就位：运行 morlune-installer install 补上\n",
                           "Not everything is in place: run morlune-installer install\n");
}
}  // namespace status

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

namespace bookkeeping {
Text originalSetAside(const std::string& name, const std::string& backup) {
    return {"；无法为卸载保留原 " + name + "，卸载时无法原样恢复：已备份为 " + backup,
            "; the original " + name +
                " could not be kept for the uninstall to give back as it was: copied aside as " +
                backup};
}
Text originalNotKept(const std::string& name, const std::string& why) {
    return Text("；无法为卸载保留原 " + name + "，也无法备份：",
                "; the original " + name +
                    " could not be kept for the uninstall, nor copied aside: ") +
           why;
}
Text recordNotKept(const std::string& why) {
    return Text("；无法写入安装记录，卸载时只按名称移除 Morlune 的文件：",
                "; the install record could not be written, so the uninstall takes out only what "
                "is Morlune's by name: ") +
           why;
}
}  // namespace bookkeeping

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
Text upToDate() {
    return {"已安装，已是最新", "Already installed — up to date"};
}
Text nothingChanged() {
    return {"什么都没有改动：一切都已就位\n", "Nothing changed: everything was already in place\n"};
}
Text unknownArgument(const std::string& argument) {
    return {"morlune-installer：不认识的参数 “" + argument +
                "”；什么都没有改动。用法见 morlune-installer --help",
            "morlune-installer: unknown argument \"" + argument +
                "\"; nothing was done. See morlune-installer --help"};
}
Text mustBeOneOf(const std::string& variable, const std::string& first, const std::string& second,
                 const std::string& value) {
    return prefix() + Text(variable + " 只能是 “" + first + "” 或 “" + second + "”，不能是 “" +
                               value + "”；什么都没有改动",
                           variable + " must be \"" + first + "\" or \"" + second + "\", not \"" +
                               value + "\"; nothing was done");
}
Text contradiction(const std::string& first, const std::string& second) {
    return prefix() + Text(first + " 与 " + second + " 互相矛盾；什么都没有改动",
                           first + " contradicts " + second + "; nothing was done");
}
Text needsVerb(const std::string& flag) {
    return prefix() + Text(flag +
                               " 只用于不开窗口的运行：请加上动作（install、uninstall 或 "
                               "status）；什么都没有改动",
                           flag +
                               " applies only to a run without a window: add an action (install, "
                               "uninstall or status); nothing was done");
}
Text dryRunHasNoWindow() {
    return prefix() + Text(
                          "试运行不开窗口：请用 morlune-installer install --dry-run（或 "
                          "uninstall --dry-run）查看会改动什么；什么都没有改动",
                          "a dry run has no window: run morlune-installer install --dry-run (or "
                          "uninstall --dry-run) to see what would change; nothing was done");
}
Text usage() {
    return {
        "用法：morlune-installer [install | uninstall | status] [--dry-run] [--json] [--quiet]\n"
        "      morlune-installer --help | --version\n"
        "\n"
        "为运行它的用户安装 Morlune：把应用放进 ~/Applications，把状态 hook 接线到 Claude Code 的\n"
        "~/.claude/settings.json（有 Codex、Gemini CLI、Copilot、Qwen Code 或 opencode 时也接入\n"
        "它们），并把扩展复制到 VS Code、Cursor 和 Windsurf。不带动作时打开一个小窗口；带动作时\n"
        "不开窗口，打印文字报告。\n"
        "\n"
        "动作：\n"
        "  install      安装，或更新到这个版本\n"
        "  uninstall    把装进去的一切都拿走\n"
        "  status       只读：说出装了什么、是否最新（缺了或旧了时退出状态为 1）\n"
        "\n"
        "选项：\n"
        "  --dry-run    只说会改动什么，什么都不改\n"
        "  --json       以一个 JSON 文档报告\n"
        "  --quiet      只打印失败\n"
        "\n"
        "环境变量（与动作和选项对应；矛盾时拒绝运行）：\n"
        "  MORLUNE_INSTALL_HEADLESS=1           不开窗口，打印文字报告\n"
        "  MORLUNE_INSTALL_ACTION=install|uninstall   （无窗口时）安装或卸载\n"
        "  MORLUNE_INSTALL_REPORT=text|json     报告的格式\n"
        "  MORLUNE_INSTALL_DRYRUN=0|1           1：只说会改动什么，什么都不改\n"
        "  MORLUNE_INSTALL_ROOT=<文件夹>        沙箱：一切都写进这个文件夹\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1         打印窗口的布局报告\n"
        "\n"
        "退出状态：0 成功，1 某一步失败或卸载有残留，2 拒绝运行（什么都没有改动）。\n"
        "详见 man morlune-installer。\n",
        "Usage: morlune-installer [install | uninstall | status] [--dry-run] [--json] [--quiet]\n"
        "       morlune-installer --help | --version\n"
        "\n"
        "Installs Morlune for the user who runs it: puts the app into ~/Applications, wires its\n"
        "status hook into Claude Code's ~/.claude/settings.json (and into Codex, Gemini CLI,\n"
        "Copilot, Qwen Code and opencode where present), and copies its extension into VS Code,\n"
        "Cursor and Windsurf. Without an action it opens a small window; with one it prints a\n"
        "plain-text report.\n"
        "\n"
        "Actions:\n"
        "  install      install, or bring an install up to this version\n"
        "  uninstall    take everything out again\n"
        "  status       read only: tell what is installed and whether it is current (exit 1\n"
        "               when something is missing or stale)\n"
        "\n"
        "Options:\n"
        "  --dry-run    only tell what would change; change nothing\n"
        "  --json       report as one JSON document\n"
        "  --quiet      print only failures\n"
        "\n"
        "Environment (the twins of the action and options; a contradiction is refused):\n"
        "  MORLUNE_INSTALL_HEADLESS=1           run without a window, print a plain-text report\n"
        "  MORLUNE_INSTALL_ACTION=install|uninstall   (without a window) what to do\n"
        "  MORLUNE_INSTALL_REPORT=text|json     the report's form\n"
        "  MORLUNE_INSTALL_DRYRUN=0|1           1: only tell what would change; change nothing\n"
        "  MORLUNE_INSTALL_ROOT=<folder>        sandbox: write everything into this folder\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1         print the window's layout report\n"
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
           Text(" 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙箱。",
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
Text sharedFolder(const std::string& folder, const Text& owner) {
    return prefix() + Text("以 root 身份运行，但 ", "running as root, but ") + folder +
           Text(" 虽属于 ", ", though it belongs to ") + owner +
           Text(
               "，其他用户却能在其中写入，又没有粘滞位，可以改名或替换里面的东西：root "
               "不会在其他用户掌控的目录里写入或删除任何东西。什么都没有改动。请让它只有 ",
               ", lets other users write into it without the sticky bit, so they may rename or "
               "replace what is in it: root writes into and deletes from no tree that another "
               "user controls. Nothing was changed. Make it writable by ") +
           owner +
           Text(" 可写，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件夹。",
                " alone, or point MORLUNE_INSTALL_ROOT at a folder of root's own.");
}
Text headlessHint() {
    return {"要不开窗口安装，请设置 MORLUNE_INSTALL_HEADLESS=1",
            "To install without a window, set MORLUNE_INSTALL_HEADLESS=1"};
}
// Qt would abort with a core dump without one.
Text noDisplay() {
    return prefix() +
           Text("没有找到显示服务器（既没有 X11，也没有 Wayland）。",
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
