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

std::string addMachine(Language language) {
    return inLanguage(language, "添加机器…", "Add a machine…");
}

std::string addMachineTitle(Language language) {
    return inLanguage(language, "添加机器", "Add a machine");
}

std::string addMachinePrompt(Language language) {
    return inLanguage(language,
                      "像在 ssh 后面输入的那样填写机器：~/.ssh/config 中的别名，或 用户@主机。"
                      "Morlune 会通过 ssh 显示它上面的会话。",
                      "The machine as you would type it after ssh: an alias of ~/.ssh/config, or "
                      "user@host. Morlune shows its sessions through ssh.");
}

std::string addButton(Language language) {
    return inLanguage(language, "添加", "Add");
}

std::string cancelButton(Language language) {
    return inLanguage(language, "取消", "Cancel");
}

std::string hostFault(HostFault fault, Language language) {
    switch (fault) {
        case HostFault::empty:
            return {};
        case HostFault::option:
            return inLanguage(language, "以“-”开头的内容会被 ssh 当作选项，而不是机器。",
                              "ssh would take what starts with “-” as an option, not a machine.");
        case HostFault::comment:
            return inLanguage(language, "以“#”开头的一行是注释，不是机器。",
                              "A line that starts with “#” is a comment, not a machine.");
        case HostFault::character:
            return inLanguage(language, "机器名中不能有空格、“/”或控制字符。",
                              "A machine holds no spaces, “/” or control characters.");
        case HostFault::tooLong:
            return inLanguage(language, "太长了：最多 255 个字节。",
                              "That is too long: 255 bytes at most.");
    }
    return {};
}

std::string alreadyFollowed(const std::string& host, Language language) {
    return language == Language::chinese ? host + " 已在关注之中。"
                                         : host + " is followed already.";
}

std::string tooManyHosts(Language language) {
    return language == Language::chinese
               ? "已关注 " + std::to_string(mostHosts) + " 台机器，不能再多了。"
               : "Morlune follows " + std::to_string(mostHosts) +
                     " machines at most, and follows that many already.";
}

std::string cannotAddHost(const std::string& host, const std::string& why, Language language) {
    return language == Language::chinese ? "无法添加 " + host + "：" + why
                                         : "Could not add " + host + ": " + why;
}

std::string commandCopied(const std::string& command, Language language) {
    return language == Language::chinese ? "已复制，粘贴到终端即可打开：" + command
                                         : "Copied; paste it into a terminal to open: " + command;
}

}  // namespace morlune::tray_app::texts
