/*
 * Keeps the installer's wording in one constant table and provides what turns an entry into text.
 * A caller names a sentence by its key, sentence() finds it while compiling, and told() puts the
 * values, each wrapped in a Filling, into the placeholders of each language, which gives one Text.
 * That Text may in turn fill a placeholder of another sentence, so longer details are built from
 * smaller ones and the language need not be chosen until the words are shown. The table never
 * changes at run time, so calls share no mutable state and need no order.
 */
#pragma once

// Every sentence the installer says, in each of its languages, the window's included: one entry
// a sentence, written whole in each language with "{name}" where a value goes
// (contract/Sentence.h), so that each language orders its own words. The catalogue
// (texts/Catalogue.h) and the window's presenter fill them.
//
// The Chinese words, one per idea (the step titles and details that are fixed stay as they are):
//   hook             状态 hook ("hook" as the agents call it, never 钩子)
//   wire / unwire    接线 / 移除接线
//   not found        未检测到 (Codex and the editors' fixed detail keep their own wording)
//   dry run          试运行
//   sandbox          沙箱
//   display server   显示服务器 (X11, Wayland; never 显示器, a monitor)
//   nothing changed  什么都没有改动
// Chinese sentences take full-width punctuation: ，；：（）。 and “ ” around quoted words.

#include <initializer_list>
#include <string>
#include <string_view>

#include "contract/Sentence.h"
#include "texts/Text.h"

namespace morlune::texts {

// Columns are key, Chinese, English. Both versions of an entry must use the same placeholder
// names, since one list of values fills them. Punctuation and white space at the ends count:
// entries starting with "；" or "; " are appended to an earlier detail, those with four leading
// spaces are indented under a step, and those ending in "\n" close their own line. Adjacent
// literals are joined with nothing between them, so a broken English line needs its space inside
// the quotes. Being constexpr lets sentence() search the table while compiling, and inline makes
// it one object across all sources that include it.
inline constexpr Sentence sentences[] = {
    // Lists: "、" between two names in Chinese, ", " in English; "；" or "; " between two
    // independent parts of one detail.
    {"names.between", "、", ", "},
    {"names.orLast", "{names} 或 {last}", "{names} or {last}"},
    {"parts.between", "；", "; "},

    {"steps.hooksTitle", "状态 hook", "Status hook"},
    {"steps.extensionsTitle", "编辑器扩展", "Editor extension"},

    {"app.brokenPackage", "安装包损坏：找不到内嵌的 Morlune.app",
     "Broken package: bundled Morlune.app is missing"},
    {"app.copyFailed", "拷贝失败：{why}", "Copy failed: {why}"},
    {"app.installedTo", "已安装到 {destination}", "Installed to {destination}"},
    {"app.wouldInstallTo", "将安装到 {destination}", "Would install to {destination}"},
    {"app.oldCopyLeft", "；旧的副本未能移除（下次运行时再移除）：{why}",
     "; the old copy could not be removed (the next run removes it): {why}"},

    {"hooks.brokenPackage", "安装包损坏：找不到 hook 脚本",
     "Broken package: hook scripts are missing"},
    {"hooks.writingHooksFailed", "写入 ~/.claude/hooks 失败：{why}",
     "Writing ~/.claude/hooks failed: {why}"},
    {"hooks.writingSettingsFailed", "写入 settings.json 失败：{why}",
     "Writing settings.json failed: {why}"},
    {"hooks.settingsWired", "已接线 ~/.claude/settings.json", "Wired into ~/.claude/settings.json"},
    {"hooks.settingsWouldWire", "将接线 ~/.claude/settings.json",
     "Would wire into ~/.claude/settings.json"},
    {"hooks.rebuiltConfig", "原 {name} 无法解析，已备份为 {backup} 后重建",
     "{name} was unreadable — backed up as {backup}, rebuilt"},
    {"hooks.noCodex", "未检测到 Codex，已跳过", "No Codex found — skipped"},
    {"hooks.codexBrokenPackage", "安装包损坏：找不到 hook 脚本，Codex 未接线",
     "Broken package: hook script missing — Codex not wired"},
    {"hooks.writingCodexHooksFailed", "写入 ~/.codex/hooks 失败：{why}",
     "Writing ~/.codex/hooks failed: {why}"},
    {"hooks.writingCodexTableFailed", "写入 ~/.codex/hooks.json 失败",
     "Writing ~/.codex/hooks.json failed"},
    // Codex runs a new hook only once the user has approved it there.
    {"hooks.codexWired", "已接线 ~/.codex/hooks.json，还需在 Codex 里跑一次 /hooks 批准",
     "Wired into ~/.codex/hooks.json — run /hooks in Codex to approve it"},
    {"hooks.codexWouldWire", "将接线 ~/.codex/hooks.json，之后还需在 Codex 里跑一次 /hooks 批准",
     "Would wire into ~/.codex/hooks.json — then run /hooks in Codex to approve it"},
    {"hooks.agentWired", "已接线 {agent}（{file}）", "Wired {agent} ({file})"},
    {"hooks.agentWouldWire", "将接线 {agent}（{file}）", "Would wire {agent} ({file})"},
    {"hooks.writingAgentFailed", "写入 {file} 失败，{agent} 未接线：{why}",
     "Writing {file} failed — {agent} not wired: {why}"},
    {"hooks.agentConfigNotJson", "{file} 不是纯 JSON，已原样保留，{agent} 未接线",
     "{file} is not plain JSON — left as it is, {agent} not wired"},
    {"hooks.restartSession", "重开会话即可看到状态", "Restart your session to see it light up"},
    {"hooks.restartAgentSession", "重开一个 {agents} 会话即可看到状态",
     "Restart a {agents} session to see it light up"},

    {"extensions.brokenPackage", "安装包损坏：找不到扩展文件",
     "Broken package: extension files are missing"},
    {"extensions.noEditor", "没检测到 VS Code / Cursor / Windsurf，已跳过",
     "No VS Code / Cursor / Windsurf found — skipped"},
    {"extensions.installedInto", "已装入 {editors}，重载窗口后生效",
     "Installed into {editors} — reload the window"},
    {"extensions.wouldInstallInto", "将装入 {editors}，重载窗口后生效",
     "Would install into {editors} — then reload the window"},
    {"extensions.failedFor", "装入 {editors} 失败，跳转落点高亮不会出现：{reasons}",
     "Could not install into {editors} — jump highlights won't appear: {reasons}"},
    {"extensions.alsoFailedFor", "；{editors} 失败：{reasons}",
     "; failed for {editors}: {reasons}"},
    {"extensions.indexNotAList", "{index}：不是扩展列表", "{index}: not a list of extensions"},
    {"extensions.indexNumberWouldChange", "{index}：其中的数字无法原样写回",
     "{index}: holds a number that would not be written back as it is"},

    {"uninstall.hookFilesItem", "hook 与状态文件", "hook & state files"},
    {"uninstall.settingsItem", "settings.json 接线", "settings.json wiring"},
    {"uninstall.codexItem", "Codex 接线", "Codex wiring"},
    {"uninstall.agentItem", "{agent} 接线", "{agent} wiring"},
    {"uninstall.extensionItem", "编辑器扩展", "editor extension"},
    {"uninstall.notRemovedItem", "{item}（{why}）", "{item} ({why})"},
    {"uninstall.done", "已卸载", "Uninstalled"},
    {"uninstall.incomplete", "卸载未完成", "Uninstall incomplete"},
    {"uninstall.notRemoved", "未能移除：{items}", "Not removed: {items}"},
    {"uninstall.nothingInstalled", "没找到已安装的内容", "Nothing was installed"},
    {"uninstall.removed", "已移除：{items}", "Removed: {items}"},

    {"status.appMissing", "未安装（{where}）", "not installed ({where})"},
    {"status.appCurrent", "版本 {version}，与安装程序携带的一致，位于 {where}",
     "version {version}, the installer's own, in {where}"},
    {"status.appOtherVersion", "版本 {version}，位于 {where}；安装程序携带的是 {carried}",
     "version {version} in {where}; the installer carries {carried}"},
    {"status.appDiffers", "版本 {version}，位于 {where}，但与安装程序携带的副本不同",
     "version {version} in {where}, but it differs from the installer's copy"},
    {"status.menuItem", "菜单项", "Menu entry"},
    {"status.notInMenu", "不在应用程序菜单里", "not in the application menu"},
    {"status.inMenu", "在应用程序菜单里，带图标", "in the application menu, with its icon"},
    {"status.inMenuWithoutIcon", "在应用程序菜单里，但缺少图标",
     "in the application menu, without its icon"},
    {"status.notFound", "未检测到", "not found"},
    // An agent: its hook table, its scripts, and the newest record of its sessions.
    {"status.agent", "{hook}，{scripts}；{record}", "{hook}, {scripts}; {record}"},
    {"status.hookWired", "hook 已接线", "hook wired"},
    {"status.hookNotWired", "hook 未接线", "hook not wired"},
    {"status.scriptsCurrent", "脚本是最新的", "scripts current"},
    {"status.scriptsAmiss", "脚本缺失或已改动", "scripts missing or changed"},
    {"status.noRecordYet", "还没有记录", "no record yet"},
    {"status.lastRecord", "最近一次记录：{when}", "last record {when}"},
    {"status.extensionMissing", "未安装扩展", "extension not installed"},
    {"status.extensionNotListed", "扩展 {version}，但 extensions.json 没有列出",
     "extension {version}, not listed in extensions.json"},
    {"status.extensionNotCurrent", "扩展 {version}，与安装程序携带的副本不同",
     "extension {version}, not the installer's copy"},
    {"status.extensionListed", "扩展 {version}，已列入 extensions.json",
     "extension {version}, listed in extensions.json"},
    {"status.recordItem", "安装记录", "Install record"},
    // The install record, and the originals of the config files it rewrote.
    {"status.record", "{record}；{originals}", "{record}; {originals}"},
    {"status.recordKept", "已保存", "kept"},
    {"status.recordMissing", "缺失：卸载时能找回的会少一些",
     "missing: an uninstall would find less to take away"},
    {"status.originalsKept", "配置文件原件已保存", "originals of your config files kept"},
    {"status.noOriginals", "没有配置文件原件", "no originals of config files"},
    {"status.complete", "一切都已就位\n", "Everything is in place\n"},
    {"status.incomplete", "有些没有就位：运行 morlune-installer install 补上\n",
     "Not everything is in place: run morlune-installer install\n"},

    {"lock.stoppedWaiting", "已停止等待另一个安装程序", "Stopped waiting for another installer"},
    {"lock.gaveUpWaiting", "另一个安装程序仍在运行，等了 60 秒后放弃；请等它结束后再试",
     "Another installer is still running — gave up after waiting 60 s; try again once it has "
     "finished"},
    {"lock.notALockFile",
     "~/.morlune-installer.lock 不是安装程序的锁文件，已原样保留；请把它移走后再试",
     "~/.morlune-installer.lock is not the installer's lock file and was left as it is — move it "
     "away and try again"},
    {"lock.cannotLock", "无法锁定安装：{why}", "Could not take the installer's lock: {why}"},

    {"bookkeeping.originalSetAside",
     "；无法为卸载保留原 {name}，卸载时无法原样恢复：已备份为 {backup}",
     "; the original {name} could not be kept for the uninstall to give back as it was: copied "
     "aside as {backup}"},
    {"bookkeeping.originalNotKept", "；无法为卸载保留原 {name}，也无法备份：{why}",
     "; the original {name} could not be kept for the uninstall, nor copied aside: {why}"},
    {"bookkeeping.recordNotKept", "；无法写入安装记录，卸载时只按名称移除 Morlune 的文件：{why}",
     "; the install record could not be written, so the uninstall takes out only what is "
     "Morlune's by name: {why}"},

    // A line the installer writes of itself, on standard error.
    {"run.line", "morlune-installer：{message}", "morlune-installer: {message}"},
    {"run.waiting", "正在等待另一个安装程序结束…", "waiting for another installer to finish…"},
    // A dry run's lines under a step.
    {"run.wouldChange", "    将改动：{path}", "    would change: {path}"},
    {"run.wouldBackUpAs", "    将备份为：{path}", "    would back up as: {path}"},
    {"run.wouldDo", "    将执行：{action}", "    would {action}"},
    {"run.dryRunChangedNothing", "试运行：什么都没有改动\n", "dry run: nothing was changed\n"},
    {"run.dryRunNothingToChange", "试运行：没有需要改动的\n", "dry run: nothing to change\n"},
    {"run.upToDate", "已安装，已是最新", "Already installed — up to date"},
    {"run.nothingChanged", "什么都没有改动：一切都已就位\n",
     "Nothing changed: everything was already in place\n"},
    {"run.unknownArgument",
     "morlune-installer：不认识的参数 “{argument}”；什么都没有改动。用法见 morlune-installer "
     "--help",
     "morlune-installer: unknown argument \"{argument}\"; nothing was done. See "
     "morlune-installer --help"},
    {"run.mustBeOneOf",
     "{variable} 只能是 “{first}” 或 “{second}”，不能是 “{value}”；什么都没有改动",
     "{variable} must be \"{first}\" or \"{second}\", not \"{value}\"; nothing was done"},
    {"run.contradiction", "{first} 与 {second} 互相矛盾；什么都没有改动",
     "{first} contradicts {second}; nothing was done"},
    {"run.needsVerb",
     "{flag} 只用于不开窗口的运行：请加上动作（install、uninstall 或 status）；什么都没有改动",
     "{flag} applies only to a run without a window: add an action (install, uninstall or "
     "status); nothing was done"},
    {"run.dryRunHasNoWindow",
     "试运行不开窗口：请用 morlune-installer install --dry-run（或 uninstall --dry-run）查看会改动"
     "什么；什么都没有改动",
     "a dry run has no window: run morlune-installer install --dry-run (or uninstall --dry-run) "
     "to see what would change; nothing was done"},
    {"run.usage",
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
     "More in man morlune-installer.\n"},
    {"run.userNumber", "编号 {number}", "uid {number}"},
    // Why root refuses a tree of another user; the owner is a login name, or a user's number.
    {"run.foreignHome",
     "以 root 身份运行，但主文件夹 {home} 属于 {owner}：装进去的文件会归 root 所有，{owner} "
     "之后无法更改。什么都没有改动。请以 {owner} 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙箱。",
     "running as root, but the home folder {home} belongs to {owner}: what an install put there "
     "would belong to root, out of {owner}'s reach. Nothing was changed. Run the installer as "
     "{owner}, or set MORLUNE_INSTALL_ROOT to install into a sandbox."},
    {"run.foreignFolder",
     "以 root 身份运行，但 {folder} 属于 {owner}：root 不会在其他用户掌控的目录里写入或删除任何"
     "东西。什么都没有改动。请以 {owner} 身份运行，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件"
     "夹。",
     "running as root, but {folder} belongs to {owner}: root writes into and deletes from no tree "
     "that another user controls. Nothing was changed. Run the installer as {owner}, or point "
     "MORLUNE_INSTALL_ROOT at a folder of root's own."},
    {"run.sharedFolder",
     "以 root 身份运行，但 {folder} 虽属于 {owner}，其他用户却能在其中写入，又没有粘滞位，可以改"
     "名或替换里面的东西：root 不会在其他用户掌控的目录里写入或删除任何东西。什么都没有改动。请让"
     "它只有 {owner} 可写，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件夹。",
     "running as root, but {folder}, though it belongs to {owner}, lets other users write into it "
     "without the sticky bit, so they may rename or replace what is in it: root writes into and "
     "deletes from no tree that another user controls. Nothing was changed. Make it writable by "
     "{owner} alone, or point MORLUNE_INSTALL_ROOT at a folder of root's own."},
    {"run.headlessHint", "要不开窗口安装，请设置 MORLUNE_INSTALL_HEADLESS=1",
     "To install without a window, set MORLUNE_INSTALL_HEADLESS=1"},
    // Qt would abort with a core dump without a display.
    {"run.noDisplay", "没有找到显示服务器（既没有 X11，也没有 Wayland）。{hint}",
     "no display found (neither X11 nor Wayland). {hint}"},
    {"run.bundleNotFound", "找不到安装器的程序包", "the installer bundle was not found"},
    {"run.cannotLoadWindow", "无法加载窗口模块（{problem}）。{hint}",
     "cannot load the window module ({problem}). {hint}"},
    // The installer's window: the cards' words, the headline and subhead through a run, the
    // primary button, the reload hint and the question before an uninstall.
    {"window.title", "安装 Morlune", "Install Morlune"},
    {"window.applications", "应用程序", "Applications"},
    {"window.autoWired", "自动接线", "Auto-wired"},
    {"window.extensionCard", "扩展", "Extension"},
    {"window.preciseJump", "精准跳转", "Precise jump"},
    {"window.progress", "安装进度", "Install progress"},
    {"window.uninstallLink", "卸载 Morlune", "Uninstall Morlune"},
    {"window.uninstallQuestion", "卸载 Morlune？", "Uninstall Morlune?"},
    {"window.uninstallWarning",
     "将移除 App、状态 hook、settings.json 与 Codex hooks.json 里的接线，以及编辑器扩展。"
     "你自己的其它 hook 不受影响。",
     "Removes the app, the status hook, its wiring in settings.json and in Codex's hooks.json, "
     "and the editor extension. Your own hooks are left untouched."},
    {"window.uninstallAnswer", "卸载", "Uninstall"},
    {"window.cancel", "取消", "Cancel"},
    // What each card finds of an install before any run.
    {"window.appNotInstalled", "未安装", "Not installed"},
    {"window.appCurrent", "最新 · {version}", "Current · {version}"},
    {"window.appOlder", "较旧 · {version}", "Older · {version}"},
    {"window.appNewer", "较新 · {version}", "Newer · {version}"},
    {"window.appChanged", "已改动 · {version}", "Changed · {version}"},
    {"window.notWired", "未接线", "Not wired"},
    {"window.noEditor", "没有编辑器", "No editor"},
    {"window.extensionNotInstalled", "未装入", "Not installed"},
    // The subhead before any run.
    {"window.sandboxed", "⚠︎ 测试模式：只会写入沙箱目录",
     "⚠︎ Test mode: writes to a sandbox directory only"},
    {"window.tagline", "菜单栏上的 Claude Code 会话雷达",
     "A radar for your Claude Code sessions, in the menu bar"},
    {"window.installedVersion", "已安装 · 版本 {version}", "Installed · version {version}"},
    // What is not in place, each part one of those below it.
    {"window.notEverything", "有些没有就位：{amiss}", "Not everything is in place: {amiss}"},
    {"window.appMissing", "App 不在", "the app is missing"},
    {"window.appOtherVersion", "App 是 {version} 版，本安装程序带的是 {carried}",
     "the app is version {version}, this installer carries {carried}"},
    {"window.appWasChanged", "App 被改动过", "the app was changed"},
    {"window.missingFromMenu", "应用菜单里缺少它", "it is missing from the application menu"},
    {"window.hookAmiss", "状态 hook 在 {agents} 里没有就位",
     "the status hook is not in place for {agents}"},
    {"window.extensionAmiss", "扩展在 {editors} 里没有就位",
     "the extension is not in place in {editors}"},
    {"window.noRecord", "没有安装记录", "there is no install record"},
    {"window.reinstall", "重新安装", "Reinstall"},
    {"window.install", "开始安装", "Install"},
    // A run under way.
    {"window.installing", "正在安装", "Installing"},
    {"window.uninstalling", "正在卸载", "Uninstalling"},
    {"window.fewSeconds", "大约需要几秒钟", "This takes a few seconds"},
    {"window.waiting", "正在等待", "Waiting"},
    {"window.waitingForOther", "正在等待另一个安装程序结束…",
     "Waiting for another installer to finish…"},
    {"window.working", "进行中", "Working"},
    {"window.quittingApp", "正在退出运行中的 Morlune…", "Quitting the running Morlune…"},
    // The end of a run, and each card's word then.
    {"window.failed", "失败", "Failed"},
    {"window.skipped", "已跳过", "Skipped"},
    {"window.sevenEvents", "7 个事件", "7 events"},
    {"window.claudeAndCodex", "Claude + Codex", "Claude + Codex"},
    {"window.claudeOnly", "仅 Claude", "Claude only"},
    {"window.installed", "已装入", "Installed"},
    {"window.allSet", "装好了", "All set"},
    {"window.restartAndApprove",
     "重开会话即可看到状态。Codex 里还要跑一次 /hooks 批准，否则 hook 不会执行。",
     "Restart your session to see it light up. In Codex, run /hooks once to approve — until then "
     "it stays inert."},
    {"window.launch", "启动 Morlune", "Launch Morlune"},
    {"window.installIncomplete", "安装未完成", "Install incomplete"},
    {"window.tryAgain", "重试", "Try again"},
    {"window.installNotStarted", "没有开始安装", "Install not started"},
    {"window.uninstallNotStarted", "没有开始卸载", "Uninstall not started"},
    {"window.uninstallAgain", "再次卸载", "Uninstall again"},
    {"window.notRemoved", "未移除", "Not removed"},
    {"window.removed", "已移除", "Removed"},
    // The strip asking to reload the editors that just received the extension.
    {"window.reloadLeadIn", "还差一步 · ", "One step left · "},
    {"window.reloadEditors", "{editors} 需要重载窗口，跳转高亮才会出现",
     "reload {editors} to get jump highlights"},
    {"window.reloadInstruction", "选 Reload Window，或重启编辑器",
     "→ Reload Window, or restart it"},
    {"window.reloadKeys", "按 Ctrl+Shift+P，选 Reload Window，或重启编辑器",
     "Press Ctrl+Shift+P, then choose Reload Window, or restart it"},
};

// The sentence called `key`: a key the catalogue lacks does not compile.
consteval const Sentence& sentence(std::string_view key) {
    // The key must be a constant, as a consteval call is worked out entirely while compiling; a
    // key put together or chosen at run time cannot be passed. Code that has to choose therefore
    // looks up both sentences and picks between the results, as in icons ?
    // sentence("status.inMenu") : sentence("status.inMenuWithoutIcon"). The reference points to
    // static storage, so it can be kept or returned freely, and no search is left for run time.
    // After renaming a key in the table, the build stops at each call that still uses the old one.
    return sentenceOf(sentences, key);
}

// A value for one of a sentence's placeholders: a name, a path or a number (the same in every
// language), or words of the catalogue.
struct Filling {
    // For values that need no translation: the string becomes a Text that reads the same in each
    // language, so {"why", why} puts the same reason into the Chinese and the English sentence.
    // Neither constructor is explicit, and that is what allows the short braces in calls to
    // told(), such as {{"name", name}, {"backup", backup}}; marking one explicit would break those
    // calls. Numbers have to be turned into strings first, as with std::to_string.
    Filling(std::string_view name, const std::string& same)
        : name(name), value(Text::verbatim(same)) {}
    // For values that are already worded in each language: the result of another told(), or a list
    // whose separators differ by language. With the items "A" and "B", the Chinese sentence
    // receives "A、B" and the English one "A, B". Flattening such a value to a plain string first
    // would put one language's words into both. The Text is taken by value and moved on, so a
    // temporary can be passed straight in and a caller's own Text is left as it was.
    Filling(std::string_view name, Text words) : name(name), value(std::move(words)) {}

    // The placeholder's name without its braces: "why" stands for {why}. It is only a view and
    // owns no characters, so what it points to must outlive the call to told(). String literals
    // do, as they last for the whole program; a name built in a temporary string and kept in a
    // Filling beyond that statement would be left dangling.
    std::string_view name;
    // Held as a Text whichever constructor ran, so told() has one kind of value to deal with. A
    // path and a translated phrase can therefore stand side by side in one list, as `home` and
    // `owner` do in the refusal about a foreign home folder.
    Text value;
};

// `sentence` in each language, its placeholders filled.
Text told(const Sentence& sentence, std::initializer_list<Filling> values = {});

}  // namespace morlune::texts
