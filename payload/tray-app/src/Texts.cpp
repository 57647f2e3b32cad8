#include "Texts.h"

namespace morlune::tray_app::texts {

std::string standing(Standing standing, Language language) {
    switch (standing) {
        case Standing::needs:
            return inLanguage(language, "需要你", "needs you");
        case Standing::working:
            return inLanguage(language, "工作中", "working");
        case Standing::done:
            return inLanguage(language, "已完成", "done");
        case Standing::started:
            return inLanguage(language, "已开始", "started");
        case Standing::unknown:
            return inLanguage(language, "状态未知", "unknown");
        case Standing::stale:
            return inLanguage(language, "已过时", "stale");
    }
    return {};
}

std::string age(Clock::duration elapsed, Language language) {
    using namespace std::chrono;
    const auto minutes = duration_cast<std::chrono::minutes>(elapsed).count();
    const bool zh = language == Language::chinese;
    if (minutes < 1) return inLanguage(language, "刚刚", "just now");
    if (minutes < 60) return std::to_string(minutes) + (zh ? " 分钟前" : " min ago");
    if (minutes < 24 * 60) return std::to_string(minutes / 60) + (zh ? " 小时前" : " h ago");
    return std::to_string(minutes / (24 * 60)) + (zh ? " 天前" : " d ago");
}

std::string summary(const StandingCounts& counts, Language language) {
    std::string parts;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        const std::string count = std::to_string(counts[i]);
        const std::string word = standing(static_cast<Standing>(i), language);
        if (!parts.empty()) parts += " · ";
        parts += language == Language::chinese ? word + " " + count : count + " " + word;
    }
    return "Morlune\n" + (parts.empty() ? noSessions(language) : parts);
}

std::string accessibleLine(const std::vector<std::string>& parts, Language language) {
    const std::string comma = inLanguage(language, "，", ", ");
    std::string line;
    for (const std::string& part : parts)
        if (!part.empty()) line += (line.empty() ? "" : comma) + part;
    return line;
}

std::string shortSession(const std::string& id, Language language) {
    return inLanguage(language, "会话 ", "session ") + id;
}

std::string more(size_t count, Language language) {
    return inLanguage(language, "还有 ", "and ") + std::to_string(count) +
           inLanguage(language, " 个会话", " more");
}

std::string moreBelow(size_t count, Language language) {
    return inLanguage(language, "↓ 下面还有 ", "↓ ") + std::to_string(count) +
           inLanguage(language, " 个", " more below");
}

std::string noSessions(Language language) {
    return inLanguage(language, "还没有会话", "No sessions yet");
}

std::string tagline(Language language) {
    return inLanguage(language, "你的编程智能体会话", "Your coding agents' sessions");
}

std::string emptyLine(Language language) {
    return inLanguage(language, "还没有会话。你的编程智能体一开始工作，会话就会出现在这里。",
                      "No sessions yet. They show up here as soon as one of your agents gets to "
                      "work.");
}

std::string startAtLogin(Language language) {
    return inLanguage(language, "登录时启动", "Start at login");
}

std::string openSessionsFolder(Language language) {
    return inLanguage(language, "打开会话文件夹", "Open sessions folder");
}

std::string quit(Language language) {
    return inLanguage(language, "退出", "Quit");
}

std::string notifyWhenNeeded(Language language) {
    return inLanguage(language, "会话需要我时通知我", "Notify me when a session needs me");
}

std::string dismiss(Language language) {
    return inLanguage(language, "移除", "Dismiss");
}

std::string clearFinished(Language language) {
    return inLanguage(language, "清除已结束的会话", "Clear finished");
}

std::string nudgeTitle(const std::string& name, const std::string& agent, Language language) {
    if (agent.empty()) return name + inLanguage(language, " 需要你", " needs you");
    return language == Language::chinese ? name + " 中的 " + agent + " 需要你"
                                         : agent + " in " + name + " needs you";
}

std::string nudgeReason(const std::string& event, Language language) {
    if (event == "PermissionRequest")
        return inLanguage(language, "它在请求你的许可。", "It asks for your permission.");
    return inLanguage(language, "它在等你回复。", "It is waiting for your answer.");
}

std::string usage(Language language) {
    return inLanguage(
        language,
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
        "More: man morlune, man morlune-installer, and the README of the Morlune installer.\n");
}

std::string version() {
    return "morlune " MORLUNE_VERSION "\n";
}

std::string unknownArgument(const std::string& argument, Language language) {
    return inLanguage(language, "morlune：不支持的参数“", "morlune: unknown argument \"") +
           argument +
           inLanguage(language, "”；用法见 morlune --help\n", "\"; see morlune --help\n");
}

std::string noDisplay(Language language) {
    return inLanguage(language,
                      "morlune：没有可以显示窗口的显示服务器；在终端里用 morlune list 查看会话\n",
                      "morlune: no display to show the window on; in a terminal, morlune list "
                      "shows your sessions\n");
}

std::string cannotLoadRadar(const std::string& why, Language language) {
    return inLanguage(language, "morlune：无法载入窗口：", "morlune: cannot load the window: ") +
           why + "\n";
}

std::string cannotLoadList(const std::string& why, Language language) {
    return inLanguage(language, "morlune：无法载入会话列表：", "morlune: cannot load the list: ") +
           why + "\n";
}

std::string updateTo(const std::string& version, Language language) {
    return inLanguage(language, "更新到 ", "Update to ") + version;
}

std::string updatingTo(const std::string& version, Language language) {
    return inLanguage(language, "正在更新到 ", "Updating to ") + version + "…";
}

std::string updated(const std::string& version, Language language) {
    return inLanguage(language, "Morlune 已更新到 ", "Morlune was updated to ") + version +
           inLanguage(language, "。", ".");
}

std::string details(Language language) {
    return inLanguage(language, "详细信息", "Details");
}

std::string cannotStartUninstaller(const std::string& uninstaller, const std::string& why,
                                   Language language) {
    return inLanguage(language, "morlune：无法启动卸载程序 ",
                      "morlune: cannot start the uninstaller ") +
           uninstaller + inLanguage(language, "：", ": ") + why + "\n";
}

std::string uninstallMorlune(Language language) {
    return inLanguage(language, "卸载 Morlune…", "Uninstall Morlune…");
}

std::string uninstallQuestion(Language language) {
    return inLanguage(language, "卸载 Morlune？", "Uninstall Morlune?");
}

std::string uninstallWarning(Language language) {
    return inLanguage(
        language,
        "将从你的主目录里移除 App、状态 hook 及其在各个智能体里的接线、编辑器扩展和应用菜单项，"
        "按安装记录恢复你原来的配置文件。你自己的其它 hook 不受影响。Morlune 随后退出。",
        "Removes the app, the status hook and its wiring in every agent, the editor extension and "
        "the application menu's entry from your home, and puts your config files back as the "
        "install record kept them. Your own hooks are left untouched. Morlune then quits.");
}

std::string uninstallButton(Language language) {
    return inLanguage(language, "卸载", "Uninstall");
}

std::string uninstalledTitle(bool complete, Language language) {
    return complete ? inLanguage(language, "已卸载 Morlune", "Morlune is uninstalled")
                    : inLanguage(language, "卸载没有完成", "The uninstall is not complete");
}

std::string cannotStartInstaller(const std::string& installer, Language language) {
    return inLanguage(language, "无法启动安装程序：", "Could not start the installer: ") +
           installer;
}

std::string installerTookTooLong(Language language) {
    return inLanguage(language, "安装程序两分钟内没有完成，已停止。更新没有完成。",
                      "The installer did not finish within two minutes and was stopped. The "
                      "update did not complete.");
}

std::string installerStopped(Language language) {
    return inLanguage(language, "安装程序意外停止。更新没有完成。",
                      "The installer stopped unexpectedly. The update did not complete.");
}

std::string updateFailed(int exitStatus, Language language) {
    return inLanguage(language, "更新没有完成（安装程序的退出状态为 ",
                      "The update did not complete (the installer exited with status ") +
           std::to_string(exitStatus) + inLanguage(language, "）。", ").");
}

std::string updateFailedBecause(const std::string& reason, Language language) {
    return inLanguage(language, "更新没有完成：", "The update did not complete: ") + reason;
}

std::string cannotRestart(Language language) {
    return inLanguage(language, "已更新，但 Morlune 无法自行重新启动：请重新启动它。",
                      "Updated, but Morlune could not restart itself: please start it again.");
}

std::string folderMissing(const std::string& folder, Language language) {
    return inLanguage(language, "文件夹已不存在：", "This folder no longer exists: ") + folder;
}

std::string cannotOpen(const std::string& folder, Language language) {
    return inLanguage(language, "无法打开：", "Could not open ") + folder;
}

}  // namespace morlune::tray_app::texts
