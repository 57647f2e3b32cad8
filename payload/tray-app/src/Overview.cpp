/*
 * Works out what a session is called and how pressing it is, and builds a short, ordered view of
 * many. `standingOf` is the base: it turns a session's state and age into a standing, from which
 * the looks, the names and the order follow. `overviewAmong` scans all sessions for counts and
 * urgency, picks the most urgent few, groups those by machine and only then writes their texts.
 * The caller passes `now`, so one moment serves a whole view.
 */
#include "Overview.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "HostTexts.h"
#include "TerminalText.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

// Folder names come from other programs' records: no control character may reach a menu, and a
// very long name must not widen it past the screen.
std::string displayText(const std::string& text, size_t longest, const char* cutMark = "…") {
    // Made safe as for a terminal: a control character, C1 among them, or a bidirectional
    // override from a record would act on the text shown after it in a row or a menu too.
    std::string shown;
    // Counts characters, not bytes: a byte that continues a UTF-8 sequence adds nothing. With
    // `longest` 40, the first byte of the 41st character ends the copy, so no character is split.
    size_t characters = 0;
    for (const char byte : terminalSafe(text)) {
        const bool continuation = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        if (!continuation && ++characters > longest) return shown + cutMark;
        shown += byte;
    }
    return shown;
}

bool isEnd(Standing standing) {
    return standing == Standing::done || standing == Standing::stale;
}

// Needing the user comes first, then working, then all the rest alike.
int urgency(Standing standing) {
    // The result also indexes `folderHeard` in `overviewAmong`, which has 3 slots; another level
    // needs another slot there.
    return standing == Standing::needs ? 0 : standing == Standing::working ? 1 : 2;
}

}  // namespace

std::string displayName(const Session& session) {
    return displayText(session.project.empty() ? session.id : session.project, 40);
}

std::string_view shownWords(const Session& session, Standing standing) {
    // The message counts only while the session needs the user; otherwise, or when its first line
    // is empty, the prompt is used.
    if (standing == Standing::needs && !firstLine(session.message).empty())
        return firstLine(session.message);
    return firstLine(session.prompt);
}

std::string conversationName(const Session& session, Standing standing, Language language) {
    const std::string_view words = shownWords(session, standing);
    // With no words to show, the name is made from the id's first 8 characters, without a cut
    // mark.
    return words.empty() ? texts::shortSession(displayText(session.id, 8, ""), language)
                         : displayText(std::string(words), 60);
}

Nudge nudgeFor(const Session& session, Language language) {
    const std::string name = session.host.empty()
                                 ? displayName(session)
                                 : texts::onHost(displayName(session), session.host, language);
    return {texts::nudgeTitle(name, session.agent, language),
            session.message.empty() ? texts::nudgeReason(session.event, language)
                                    : displayText(session.message, 200)};
}

Standing standingOf(const Session& session, Clock::time_point now) {
    // Age wins over state: past `staleAfter` even a session that needs the user is stale, while at
    // exactly that age it keeps its state.
    if (now - session.changed > staleAfter) return Standing::stale;
    switch (session.state) {
        case SessionState::needs:
            return Standing::needs;
        case SessionState::working:
            return Standing::working;
        case SessionState::done:
            return Standing::done;
        case SessionState::started:
            return Standing::started;
        case SessionState::unknown:
            return Standing::unknown;
    }
    return Standing::unknown;
}

namespace {

Look lookFor(Standing urgent) {
    switch (urgent) {
        case Standing::needs:
            return Look::needs;
        case Standing::working:
            return Look::working;
        case Standing::stale:
            return Look::quiet;
        default:
            return Look::idle;
    }
}

}  // namespace

bool hasEnded(const Session& session, Clock::time_point now) {
    return isEnd(standingOf(session, now));
}

// Tests the recorded state, not the standing: a session left working or in need is not forgotten
// however old it is, though `hasEnded` is true for it once stale.
bool isForgotten(const Session& session, Clock::time_point now, Clock::duration keepFor) {
    return session.state != SessionState::working && session.state != SessionState::needs &&
           now - session.changed > keepFor;
}

Look lookOf(const std::vector<Session>& sessions, Clock::time_point now) {
    // Taking the smallest relies on `Standing` declaring its values from most to least urgent,
    // stale last. With no sessions it remains stale, which gives the quiet look.
    auto urgent = Standing::stale;
    for (const auto& session : sessions) urgent = std::min(urgent, standingOf(session, now));
    return lookFor(urgent);
}

// This machine ranks 0, the hosts follow from 1 in their order, and a host not among them comes
// after the last: with two hosts, 3.
size_t hostRank(const Session& session, const std::vector<HostStanding>& hosts) {
    if (session.host.empty()) return 0;
    const auto host = std::find_if(hosts.begin(), hosts.end(), [&](const HostStanding& one) {
        return one.host == session.host;
    });
    return static_cast<size_t>(host - hosts.begin()) + 1;
}

Overview overviewAmong(const std::vector<RecordedSession>& sessions, Clock::time_point now,
                       Language language, const std::vector<HostStanding>& hosts) {
    // Only the few shown are put in order: a folder of thousands costs little more than a scan.
    struct Ranked {
        RecordedSession recorded;
        Standing standing;
        Clock::time_point folderHeard;  // the latest of its folder's sessions of its urgency
    };
    std::vector<Ranked> ranked;
    ranked.reserve(sessions.size());
    Overview overview;
    texts::StandingCounts counts{};
    auto urgent = Standing::stale;
    // One map per urgency, from host and folder to the time last heard. The host in the key keeps
    // the same path on two machines apart.
    std::unordered_map<std::string, Clock::time_point> folderHeard[3];
    for (const RecordedSession& recorded : sessions) {
        const Session& session = *recorded.session;
        const Standing standing = standingOf(session, now);
        ++counts[static_cast<size_t>(standing)];
        // Only this machine's records can be cleared.
        if (isEnd(standing) && session.host.empty()) ++overview.ended;
        urgent = std::min(urgent, standing);
        ranked.push_back({recorded, standing, {}});
        auto& heard = folderHeard[urgency(standing)][session.host + '\n' + session.folder];
        heard = std::max(heard, session.changed);
    }
    // This takes a second pass, as a folder's latest time is known only once all its sessions have
    // been seen.
    for (Ranked& one : ranked)
        one.folderHeard = folderHeard[urgency(one.standing)][one.recorded.session->host + '\n' +
                                                             one.recorded.session->folder];
    const auto shown = ranked.begin() + std::min(ranked.size(), shownLines);
    // The two times are taken from the opposite side, which sorts them newest first while the rest
    // ascend. Within an urgency, a folder heard from at 10:05 comes before one at 10:02, with its
    // older sessions beside it. The id settles what is left, so that equal times give a steady
    // order.
    std::partial_sort(ranked.begin(), shown, ranked.end(), [](const Ranked& a, const Ranked& b) {
        const Session &first = *a.recorded.session, &second = *b.recorded.session;
        return std::tuple(urgency(a.standing), b.folderHeard, first.folder, second.changed,
                          first.id) < std::tuple(urgency(b.standing), a.folderHeard, second.folder,
                                                 first.changed, second.id);
    });
    // The most urgent are shown, grouped by machine: this one first, then as the hosts file
    // has them.
    std::stable_sort(ranked.begin(), shown, [&](const Ranked& a, const Ranked& b) {
        // Stability keeps the order by urgency within each machine. Only the chosen lines move, so
        // a session that missed the cut does not return for being on an earlier machine.
        return hostRank(*a.recorded.session, hosts) < hostRank(*b.recorded.session, hosts);
    });
    overview.look = lookFor(urgent);
    // Adds the headings still missing up to `rank`, each with the index of the line it stands
    // before. With hosts a and b, one line here and one on b, this machine gets 0 and both a and b
    // get 1: a machine without lines keeps its heading. The bound stops a host that is not in
    // `hosts` from reading past its end.
    const auto headUpTo = [&](size_t rank) {
        if (hosts.empty()) return;
        for (size_t next = overview.headings.size(); next <= std::min(rank, hosts.size()); ++next)
            overview.headings.push_back(
                {next == 0 ? texts::thisMachine(language)
                           : texts::hostHeading(hosts[next - 1].host, hosts[next - 1].state,
                                                hosts[next - 1].since, language),
                 overview.lines.size()});
    };
    for (auto line = ranked.begin(); line != shown; ++line) {
        const Session& session = *line->recorded.session;
        headUpTo(hostRank(session, hosts));
        const std::string name = displayName(session);
        const std::string agent = session.agent;
        const std::string conversation = conversationName(session, line->standing, language);
        const std::string state = texts::standing(line->standing, language);
        const std::string age = texts::age(now - session.changed, language);
        const std::string who = agent.empty() ? conversation : agent + " · " + conversation;
        const std::string spoken =
            texts::accessibleLine({name, agent, conversation, state, age}, language);
        // The folder is stored twice, cleaned for display and as recorded. The dismiss text is
        // empty unless the session has ended and is this machine's.
        overview.lines.push_back(
            {name + " · " + who + " — " + state + " · " + age, line->standing, name, who, state,
             displayText(session.folder, 4096), age, spoken, session.folder, *line->recorded.record,
             isEnd(line->standing) && session.host.empty() ? texts::dismiss(language) + " " + spoken
                                                           : "",
             session.host, displayText(std::string(firstLine(session.prompt)), 200)});
    }
    // Machines after the last shown line still need their headings.
    headUpTo(hosts.size());
    // The counts cover all sessions, the ones left out of the lines too.
    overview.summary = texts::summary(counts, language);
    if (sessions.empty()) overview.note = texts::noSessions(language);
    // The test also keeps the unsigned subtraction from wrapping.
    if (sessions.size() > shownLines)
        overview.note = texts::more(sessions.size() - shownLines, language);
    return overview;
}

Overview overviewOf(const std::vector<Session>& sessions, Clock::time_point now,
                    Language language) {
    std::vector<RecordedSession> all;
    all.reserve(sessions.size());
    // The id serves as the record's name here. Both pointers lead into `sessions`, which outlives
    // the call below.
    for (const auto& session : sessions) all.push_back({&session.id, &session});
    return overviewAmong(all, now, language);
}

}  // namespace morlune::tray_app
