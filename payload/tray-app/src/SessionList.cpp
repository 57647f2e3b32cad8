/*
 * Groups sessions by standing and orders each group, for one machine or for every machine
 * followed. listMachines deals the sessions out by machine and hands each share to listSessions,
 * which leaves out empty groups. The results point to the records and sessions given, so those
 * must outlive them.
 */
#include "SessionList.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

namespace morlune::tray_app {

namespace {

// The order shown, and the index into the arrays below: a standing left out here would be indexed
// past their end.
constexpr std::array groupOrder = {Standing::needs, Standing::working, Standing::started,
                                   Standing::done,  Standing::unknown, Standing::stale};

}  // namespace

std::vector<ListGroup> listSessions(const std::vector<RecordedSession>& sessions,
                                    Clock::time_point now) {
    std::array<std::vector<ListedSession>, groupOrder.size()> grouped;
    // Kept per group, so that a folder's newer session in another group does not move it up in
    // this one.
    std::array<std::unordered_map<std::string, Clock::time_point>, groupOrder.size()> folderHeard;
    const auto indexOf = [](Standing standing) {
        return size_t(std::find(groupOrder.begin(), groupOrder.end(), standing) -
                      groupOrder.begin());
    };
    for (const RecordedSession& recorded : sessions) {
        const Session& session = *recorded.session;
        const Standing standing = standingOf(session, now);
        const size_t group = indexOf(standing);
        grouped[group].push_back(
            {recorded.record, recorded.session, shownWords(session, standing)});
        auto& heard = folderHeard[group][session.folder];
        heard = std::max(heard, session.changed);
    }
    std::vector<ListGroup> groups;
    for (size_t group = 0; group < groupOrder.size(); ++group) {
        auto& listed = grouped[group];
        if (listed.empty()) continue;
        const auto& heard = folderHeard[group];
        // Swapped sides put the latest first. With folder a heard from at 10:05 and 10:01 and b at
        // 10:03, the order is a 10:05, a 10:01, b 10:03. The folder's name keeps folders heard
        // from at the same moment from mixing.
        std::sort(listed.begin(), listed.end(), [&heard](const auto& a, const auto& b) {
            const Session &first = *a.session, &second = *b.session;
            // Tied, not copied: a sort compares each session many times.
            return std::tie(heard.at(second.folder), first.folder, second.changed, *a.record) <
                   std::tie(heard.at(first.folder), second.folder, first.changed, *b.record);
        });
        groups.push_back({groupOrder[group], std::move(listed)});
    }
    return groups;
}

std::vector<ListedMachine> listMachines(const std::vector<RecordedSession>& sessions,
                                        Clock::time_point now,
                                        const std::vector<HostStanding>& hosts) {
    // Place 0 is this machine and place n is hosts[n - 1]: two hosts make three places, and a
    // session ranked past them is dropped.
    std::vector<std::vector<RecordedSession>> byMachine(hosts.size() + 1);
    for (const RecordedSession& recorded : sessions)
        if (const size_t rank = hostRank(*recorded.session, hosts); rank < byMachine.size())
            byMachine[rank].push_back(recorded);
    std::vector<ListedMachine> machines;
    for (size_t rank = 0; rank < byMachine.size(); ++rank)
        machines.push_back({rank == 0 ? std::nullopt : std::optional(hosts[rank - 1]),
                            listSessions(byMachine[rank], now)});
    return machines;
}

}  // namespace morlune::tray_app
