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

std::string agent(Agent agent) {
    switch (agent) {
        case Agent::claudeCode:
            return "Claude Code";
        case Agent::codex:
            return "Codex";
        case Agent::unknown:
            break;
    }
    return "";
}

std::string shortSession(const std::string& id, Language language) {
    return inLanguage(language, "会话 ", "session ") + id;
}

std::string more(size_t count, Language language) {
    return inLanguage(language, "还有 ", "and ") + std::to_string(count) +
           inLanguage(language, " 个会话", " more");
}

std::string noSessions(Language language) {
    return inLanguage(language, "还没有会话", "No sessions yet");
}

std::string tagline(Language language) {
    return inLanguage(language, "你的 Claude Code 与 Codex 会话",
                      "Your Claude Code and Codex sessions");
}

std::string emptyLine(Language language) {
    return inLanguage(language, "还没有会话。Claude Code 或 Codex 一开始工作，它们就会出现在这里。",
                      "No sessions yet. They show up here as soon as Claude Code or Codex gets to "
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

std::string folderMissing(const std::string& folder, Language language) {
    return inLanguage(language, "文件夹已不存在：", "This folder no longer exists: ") + folder;
}

std::string cannotOpen(const std::string& folder, Language language) {
    return inLanguage(language, "无法打开：", "Could not open ") + folder;
}

}  // namespace morlune::tray_app::texts
