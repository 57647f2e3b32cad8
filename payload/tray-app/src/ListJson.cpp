/*
 * Turns the grouped machines into one JSON document with two flat arrays, `sessions` and `hosts`.
 * One walk over machines, groups and sessions fills both, so each array keeps the order it was
 * given. The groups themselves disappear: their standing becomes the `state` of each session in
 * them. Enum values become fixed words through the two `keyOf` overloads, and times become UTC
 * text.
 */
#include "ListJson.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "SessionFolder.h"

namespace morlune::tray_app {

namespace {

const char* keyOf(Standing standing) {
    switch (standing) {
        case Standing::needs:
            return "needs";
        case Standing::working:
            return "working";
        case Standing::started:
            return "started";
        case Standing::done:
            return "done";
        case Standing::unknown:
            return "unknown";
        case Standing::stale:
            return "stale";
    }
    // Reached only by a value outside the enumerators; with no `default` above, a compiler can
    // warn when a new standing lacks its word.
    return "unknown";
}

const char* keyOf(HostState state) {
    switch (state) {
        case HostState::connecting:
            return "connecting";
        case HostState::connected:
            return "connected";
        case HostState::unreachable:
            return "unreachable";
        case HostState::hookMissing:
            return "hook-missing";
        case HostState::authenticationNeeded:
            return "authentication-needed";
    }
    return "connecting";
}

std::string utcTime(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(time);
    // `gmtime_r` fills this local struct, so no static buffer is shared between calls; a
    // four-digit year gives 20 characters, within the 32 of `text`.
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

}  // namespace

std::string listDocument(const std::vector<ListedMachine>& machines) {
    auto sessions = nlohmann::json::array();
    auto hosts = nlohmann::json::array();
    for (const ListedMachine& machine : machines) {
        // This machine has no `host`: it adds its sessions but no entry to `hosts`.
        if (machine.host) {
            nlohmann::json host = {{"host", machine.host->host},
                                   {"state", keyOf(machine.host->state)}};
            // In the other states the `since` key is left out, not null.
            if (machine.host->state == HostState::unreachable)
                host["since"] = utcTime(machine.host->since);
            hosts.push_back(std::move(host));
        }
        for (const ListGroup& group : machine.groups)
            for (const ListedSession& listed : group.sessions) {
                const Session& session = *listed.session;
                sessions.push_back({{"record", *listed.record},
                                    {"id", session.id},
                                    {"host", session.host},
                                    {"state", keyOf(group.standing)},
                                    {"agent", agentKey(session.agent)},
                                    {"folder", session.folder},
                                    {"project", session.project},
                                    {"event", session.event},
                                    {"prompt", session.prompt},
                                    {"message", session.message},
                                    {"changed", utcTime(session.changed)}});
            }
    }
    // The replace handler below matters for prompts and messages: invalid UTF-8 becomes U+FFFD,
    // where the default handler would throw.
    const nlohmann::json document = {{"sessions", std::move(sessions)},
                                     {"hosts", std::move(hosts)}};
    // All of it ASCII, so that nothing in it is a command to a terminal it is printed on.
    return document.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace morlune::tray_app
