/*
 * Builds the texts about machines that the user reads, each from a sentence's key, the language
 * and the values to put into it. The functions share no state, so they may be called in any order.
 * Only `hostHeading` works in two steps, with the state's own sentence from `stateOf` placed
 * inside another.
 */
#include "HostTexts.h"

#include <ctime>

#include "Sentences.h"

namespace morlune::tray_app::texts {

namespace {

// The time of day in the local time zone on a 24-hour clock, without a date: five past nine in the
// morning is "09:05". When `localtime_r` fails, `text` keeps its first value and the result is
// empty.
std::string clockTime(Clock::time_point when) {
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&seconds, &local)) std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

// Only `unreachable` uses `since`; for the other states its value does not matter. There is no
// default case, so a compiler can warn when a new state has no text here; the return at the end
// serves a value outside the enum.
std::string stateOf(HostState state, Clock::time_point since, Language language) {
    switch (state) {
        case HostState::connecting:
            return told(sentence("host.connecting"), language);
        case HostState::connected:
            return told(sentence("host.connected"), language);
        case HostState::unreachable:
            return told(sentence("host.unreachable"), language, {{"since", clockTime(since)}});
        case HostState::hookMissing:
            return told(sentence("host.hookMissing"), language);
        case HostState::authenticationNeeded:
            return told(sentence("host.authenticationNeeded"), language);
    }
    return {};
}

}  // namespace

std::string thisMachine(Language language) {
    return told(sentence("thisMachine"), language);
}

std::string hostHeading(const std::string& host, HostState state, Clock::time_point since,
                        Language language) {
    // The state's text is made in the same `language` first, then goes in as a plain value.
    return told(sentence("host.heading"), language,
                {{"host", host}, {"state", stateOf(state, since, language)}});
}

std::string onHost(const std::string& name, const std::string& host, Language language) {
    return told(sentence("onHost"), language, {{"name", name}, {"host", host}});
}

std::string addMachine(Language language) {
    return told(sentence("addMachine"), language);
}

std::string addMachineTitle(Language language) {
    return told(sentence("addMachineTitle"), language);
}

std::string addMachinePrompt(Language language) {
    return told(sentence("addMachinePrompt"), language);
}

std::string addButton(Language language) {
    return told(sentence("addButton"), language);
}

std::string cancelButton(Language language) {
    return told(sentence("cancelButton"), language);
}

// `empty` has no sentence, so a caller must expect an empty string even though there is a fault.
std::string hostFault(HostFault fault, Language language) {
    switch (fault) {
        case HostFault::empty:
            return {};
        case HostFault::option:
            return told(sentence("hostFault.option"), language);
        case HostFault::comment:
            return told(sentence("hostFault.comment"), language);
        case HostFault::character:
            return told(sentence("hostFault.character"), language);
        case HostFault::tooLong:
            return told(sentence("hostFault.tooLong"), language);
    }
    return {};
}

std::string alreadyFollowed(const std::string& host, Language language) {
    return told(sentence("alreadyFollowed"), language, {{"host", host}});
}

std::string tooManyHosts(Language language) {
    // The number comes from `mostHosts`, so the text follows the limit when that changes.
    return told(sentence("tooManyHosts"), language, {{"count", std::to_string(mostHosts)}});
}

std::string cannotAddHost(const std::string& host, const std::string& why, Language language) {
    return told(sentence("cannotAddHost"), language, {{"host", host}, {"why", why}});
}

std::string commandCopied(const std::string& command, Language language) {
    return told(sentence("commandCopied"), language, {{"command", command}});
}

}  // namespace morlune::tray_app::texts
