/*
 * Holds the app's wording as one table, with a key, a Chinese text and an English text in each
 * entry, and the two functions that read it. The work is split by time: sentence finds an entry
 * while the program is compiled, and told picks the language and fills the placeholders while it
 * runs. A caller passes the result of the first to the second, together with the values the text
 * names. Nothing here changes after compilation, so the table needs no setup and no order of calls
 * beyond that.
 */
#pragma once

// Every sentence the app says, in each of its languages: one entry a sentence, written whole in
// each language with "{name}" where a value goes (contract/Sentence.h), so that each language
// orders its own words. Texts.cpp and HostTexts.cpp fill them.

#include <string>
#include <string_view>
#include <vector>

#include "contract/Sentence.h"

namespace morlune::tray_app::texts {

// The order within an entry is fixed: key, Chinese, English. Long texts are several literals that
// the compiler joins, and only the comma between the languages keeps them apart, so a lost comma
// would run both into one string. A placeholder must be spelt the same in both languages, because
// one list of values fills either, but its position is free: for 1 and "needs you",
// "summary.count" puts the count first in English and last in Chinese. Texts for the terminal,
// such as "noDisplay", carry their own line end, as startRadar writes them out with nothing added;
// labels and messages for the window have none.
inline constexpr Sentence sentences[] = {
    // How a session stands.
    {"standing.needs", "需要你", "needs you"},
    {"standing.working", "工作中", "working"},
    {"standing.done", "已完成", "done"},
    {"standing.started", "已开始", "started"},
    {"standing.unknown", "状态未知", "unknown"},
    {"standing.stale", "已过时", "stale"},
    // How long ago a session last changed.
    {"age.justNow", "刚刚", "just now"},
    {"age.minutes", "{minutes} 分钟前", "{minutes} min ago"},
    {"age.hours", "{hours} 小时前", "{hours} h ago"},
    {"age.days", "{days} 天前", "{days} d ago"},
    // The tray's tooltip: the app's name over the counts, "1 needs you · 2 working".
    {"summary", "Morlune\n{counts}", "Morlune\n{counts}"},
    {"summary.count", "{standing} {count}", "{count} {standing}"},
    {"summary.between", " · ", " · "},
    // Between the parts of what a screen reader says of a session.
    {"accessible.between", "，", ", "},
    {"shortSession", "会话 {id}", "session {id}"},
    {"more", "还有 {count} 个会话", "and {count} more"},
    {"moreBelow", "↓ 下面还有 {count} 个", "↓ {count} more below"},
    {"noSessions", "还没有会话", "No sessions yet"},
    {"tagline", "你的编程智能体会话", "Your coding agents' sessions"},
    {"emptyLine", "还没有会话。你的编程智能体一开始工作，会话就会出现在这里。",
     "No sessions yet. They show up here as soon as one of your agents gets to work."},
    {"startAtLogin", "登录时启动", "Start at login"},
    {"openSessionsFolder", "打开会话文件夹", "Open sessions folder"},
    {"quit", "退出", "Quit"},
    {"notifyWhenNeeded", "会话需要我时通知我", "Notify me when a session needs me"},
    {"dismiss", "移除", "Dismiss"},
    {"clearFinished", "清除已结束的会话", "Clear finished"},
    {"nudgeTitle", "{name} 需要你", "{name} needs you"},
    {"nudgeTitle.agent", "{name} 中的 {agent} 需要你", "{agent} in {name} needs you"},
    {"nudgeReason.permission", "它在请求你的许可。", "It asks for your permission."},
    {"nudgeReason.waiting", "它在等你回复。", "It is waiting for your answer."},
    {"usage",
     "用法：morlune [--help | --version]\n"
     "      morlune list [--watch] [--json]\n"
     "      morlune --uninstall [--dry-run] [--json] [--quiet]\n"
     "\n"
     "在桌面的托盘里（没有托盘时在一个窗口里）显示你的编程智能体会话的状态（Claude Code、\n"
     "Codex、Gemini CLI、Copilot、Qwen Code、opencode），\n"
     "即状态 hook记录在 ~/.claude/morlune 里的内容。会话需要你时发出桌面通知。\n"
     "再次启动会把正在运行的 Morlune 的窗口带到前面。\n"
     "\n"
     "morlune list 在终端里列出会话，不需要显示服务器：--watch 在会话变化时就地重画\n"
     "（Ctrl+C 结束），--json 输出 JSON（与 --watch 一起时每次变化一行）。\n"
     "设置了 NO_COLOR 时不用颜色。\n"
     "\n"
     "morlune --uninstall 把 Morlune 从你的主目录里拿走，与 morlune-installer uninstall 完全\n"
     "相同（应用、状态 hook 与它的接线、编辑器扩展、应用菜单项，按安装记录恢复原来的配置），\n"
     "安装程序的软件包已经删除时也能用。\n"
     "\n"
     "读取的环境变量：\n"
     "  HOME                显示谁的会话（~/.claude/morlune）\n"
     "  LANGUAGE、LC_ALL、LC_MESSAGES、LANG\n"
     "                      第一个有值的是中文时，文字用中文\n"
     "  XDG_CONFIG_HOME     设置（Morlune/Morlune.conf）与登录时启动的位置\n"
     "  XDG_DATA_HOME       安装程序放应用菜单项的位置\n"
     "  XDG_RUNTIME_DIR     保证只运行一个 Morlune 的锁所在的位置\n"
     "  PATH                在哪里找编辑器（code、cursor、windsurf）\n"
     "  QT_QPA_PLATFORM     窗口系统（xcb 或 wayland），不设时自动选择\n"
     "\n"
     "更多信息：man morlune、man morlune-installer，以及 Morlune 安装程序的 README。\n",
     "Usage: morlune [--help | --version]\n"
     "       morlune list [--watch] [--json]\n"
     "       morlune --uninstall [--dry-run] [--json] [--quiet]\n"
     "\n"
     "Shows the state of your coding agents' sessions (Claude Code, Codex, Gemini CLI,\n"
     "Copilot, Qwen Code, opencode) in the desktop's tray (in a window where there is no\n"
     "tray), as the status hook records them in ~/.claude/morlune, and\n"
     "notifies you when a session needs you. Started again, it brings the running Morlune's\n"
     "window forward.\n"
     "\n"
     "morlune list shows the sessions in a terminal, with no display needed: --watch draws\n"
     "them again in place as they change (Ctrl+C ends it), --json prints JSON (with --watch,\n"
     "one line for each change). No colour when NO_COLOR is set.\n"
     "\n"
     "morlune --uninstall takes Morlune out of your home exactly as morlune-installer\n"
     "uninstall does (the app, the status hook and its wiring, the editor extension, the menu\n"
     "entry, your config files as the install record kept them), also once the installer's\n"
     "package is gone.\n"
     "\n"
     "Environment:\n"
     "  HOME                whose sessions it shows (~/.claude/morlune)\n"
     "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
     "                      Chinese texts when the first one set is Chinese\n"
     "  XDG_CONFIG_HOME     where the settings (Morlune/Morlune.conf) and starting at login go\n"
     "  XDG_DATA_HOME       where the installer put the application menu's entry\n"
     "  XDG_RUNTIME_DIR     where the lock that keeps Morlune to one copy lives\n"
     "  PATH                where the editors (code, cursor, windsurf) are found\n"
     "  QT_QPA_PLATFORM     the window system (xcb or wayland); chosen by itself when unset\n"
     "\n"
     "More: man morlune, man morlune-installer, and the README of the Morlune installer.\n"},
    {"unknownArgument", "morlune：不支持的参数“{argument}”；用法见 morlune --help\n",
     "morlune: unknown argument \"{argument}\"; see morlune --help\n"},
    {"noDisplay", "morlune：没有可以显示窗口的显示服务器；在终端里用 morlune list 查看会话\n",
     "morlune: no display to show the window on; in a terminal, morlune list shows your "
     "sessions\n"},
    {"cannotLoadRadar", "morlune：无法载入窗口：{why}\n",
     "morlune: cannot load the window: {why}\n"},
    {"cannotLoadList", "morlune：无法载入会话列表：{why}\n",
     "morlune: cannot load the list: {why}\n"},
    {"updateTo", "更新到 {version}", "Update to {version}"},
    {"updatingTo", "正在更新到 {version}…", "Updating to {version}…"},
    {"updated", "Morlune 已更新到 {version}。", "Morlune was updated to {version}."},
    {"details", "详细信息", "Details"},
    {"cannotStartUninstaller", "morlune：无法启动卸载程序 {uninstaller}：{why}\n",
     "morlune: cannot start the uninstaller {uninstaller}: {why}\n"},
    {"uninstallMorlune", "卸载 Morlune…", "Uninstall Morlune…"},
    {"uninstallQuestion", "卸载 Morlune？", "Uninstall Morlune?"},
    {"uninstallWarning",
     "将从你的主目录里移除 App、状态 hook 及其在各个智能体里的接线、编辑器扩展和应用菜单项，"
     "按安装记录恢复你原来的配置文件。你自己的其它 hook 不受影响。Morlune 随后退出。",
     "Removes the app, the status hook and its wiring in every agent, the editor extension and "
     "the application menu's entry from your home, and puts your config files back as the "
     "install record kept them. Your own hooks are left untouched. Morlune then quits."},
    {"uninstallButton", "卸载", "Uninstall"},
    {"uninstalled", "已卸载 Morlune", "Morlune is uninstalled"},
    {"uninstallIncomplete", "卸载没有完成", "The uninstall is not complete"},
    {"cannotStartInstaller", "无法启动安装程序：{installer}",
     "Could not start the installer: {installer}"},
    {"installerTookTooLong", "安装程序两分钟内没有完成，已停止。更新没有完成。",
     "The installer did not finish within two minutes and was stopped. The update did not "
     "complete."},
    {"installerStopped", "安装程序意外停止。更新没有完成。",
     "The installer stopped unexpectedly. The update did not complete."},
    {"updateFailed", "更新没有完成（安装程序的退出状态为 {status}）。",
     "The update did not complete (the installer exited with status {status})."},
    {"updateFailedBecause", "更新没有完成：{reason}", "The update did not complete: {reason}"},
    {"cannotRestart", "已更新，但 Morlune 无法自行重新启动：请重新启动它。",
     "Updated, but Morlune could not restart itself: please start it again."},
    {"folderMissing", "文件夹已不存在：{folder}", "This folder no longer exists: {folder}"},
    {"cannotOpen", "无法打开：{folder}", "Could not open {folder}"},

    // The other machines the app follows.
    {"host.connecting", "正在连接…", "connecting…"},
    {"host.connected", "已连接", "connected"},
    {"host.unreachable", "自 {since} 起无法连接", "unreachable since {since}"},
    {"host.hookMissing", "那里未安装状态 hook", "hook not installed there"},
    {"host.authenticationNeeded", "需要身份验证", "authentication needed"},
    {"host.heading", "{host} — {state}", "{host} — {state}"},
    {"thisMachine", "本机", "This machine"},
    {"onHost", "{host} 上的 {name}", "{name} on {host}"},
    {"addMachine", "添加机器…", "Add a machine…"},
    {"addMachineTitle", "添加机器", "Add a machine"},
    {"addMachinePrompt",
     "像在 ssh 后面输入的那样填写机器：~/.ssh/config 中的别名，或 用户@主机。"
     "Morlune 会通过 ssh 显示它上面的会话。",
     "The machine as you would type it after ssh: an alias of ~/.ssh/config, or user@host. "
     "Morlune shows its sessions through ssh."},
    {"addButton", "添加", "Add"},
    {"cancelButton", "取消", "Cancel"},
    {"hostFault.option", "以“-”开头的内容会被 ssh 当作选项，而不是机器。",
     "ssh would take what starts with “-” as an option, not a machine."},
    {"hostFault.comment", "以“#”开头的一行是注释，不是机器。",
     "A line that starts with “#” is a comment, not a machine."},
    {"hostFault.character", "机器名中不能有空格、“/”或控制字符。",
     "A machine holds no spaces, “/” or control characters."},
    {"hostFault.tooLong", "太长了：最多 255 个字节。", "That is too long: 255 bytes at most."},
    {"alreadyFollowed", "{host} 已在关注之中。", "{host} is followed already."},
    {"tooManyHosts", "已关注 {count} 台机器，不能再多了。",
     "Morlune follows {count} machines at most, and follows that many already."},
    {"cannotAddHost", "无法添加 {host}：{why}", "Could not add {host}: {why}"},
    {"commandCopied", "已复制，粘贴到终端即可打开：{command}",
     "Copied; paste it into a terminal to open: {command}"},
};

// The sentence called `key`: a key the catalogue lacks does not compile.
consteval const Sentence& sentence(std::string_view key) {
    // Being consteval, this runs in the compiler, so the key must be a constant there: a literal
    // such as "quit" works, while a key put together from a run-time value does not. Code that
    // chooses by standing or host state therefore needs a branch for each case, with the full key
    // written out in each. The reference points into the table above, which lives as long as the
    // program, so it may be kept or passed on freely. Renaming a key means changing its callers in
    // the same step, and the build stops at those that were forgotten.
    return sentenceOf(sentences, key);
}

// `sentence` in `language`, its placeholders filled with `values`.
inline std::string told(const Sentence& sentence, Language language,
                        const std::vector<placeholders::Value>& values = {}) {
    // The language is known only at run time, so it is chosen here, and the text is put together
    // anew on each call. For "updateTo" in English with version 1.1 the result is "Update to 1.1".
    // The values may be left out for a sentence without placeholders, such as "quit". The caller
    // gets a string of its own, independent of the table and of the values passed in. Because that
    // result is plain text, it can serve as a value in another sentence: the counts under the
    // app's name in "summary" are such a text, made of pieces like "1 needs you".
    return placeholders::filled(sentence.in(language), values);
}

}  // namespace morlune::tray_app::texts
