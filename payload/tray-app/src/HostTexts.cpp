#include "HostTexts.h"

#include <ctime>

namespace morlune::tray_app::texts {

namespace {

std::string clockTime(Clock::time_point when) {
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&seconds, &local)) std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

std::string stateOf(HostState state, Clock::time_point since, Language language) {
    switch (state) {
        case HostState::connecting:
            return inLanguage(language, "正在连接…", "connecting…");
        case HostState::connected:
            return inLanguage(language, "已连接", "connected");
        case HostState::unreachable:
            return language == Language::chinese ? "自 " + clockTime(since) + " 起无法连接"
                                                 : "unreachable since " + clockTime(since);
        case HostState::hookMissing:
            return inLanguage(language, "那里未安装状态 hook", "hook not installed there");
        case HostState::authenticationNeeded:
            return inLanguage(language, "需要身份验证", "authentication needed");
    }
    return {};
}

}  // namespace

std::string thisMachine(Language language) {
    return inLanguage(language, "本机", "This machine");
}

std::string hostHeading(const std::string& host, HostState state, Clock::time_point since,
                        Language language) {
    return host + " — " + stateOf(state, since, language);
}

std::string onHost(const std::string& name, const std::string& host, Language language) {
    return language == Language::chinese ? host + " 上的 " + name : name + " on " + host;
}

std::string commandCopied(const std::string& command, Language language) {
    return language == Language::chinese ? "已复制，粘贴到终端即可打开：" + command
                                         : "Copied; paste it into a terminal to open: " + command;
}

}  // namespace morlune::tray_app::texts
