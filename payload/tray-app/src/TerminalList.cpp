#include "TerminalList.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <string>

#include "FolderWatch.h"
#include "FollowedHosts.h"
#include "HostList.h"
#include "ListJson.h"
#include "ListOnce.h"
#include "RuntimeFolder.h"
#include "TerminalText.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

// Enough for a rename into the folder to show within a tenth of a second, a burst still drawn once.
constexpr int settleMilliseconds = 20;
// How long a list printed once waits for the other machines to tell their sessions: one the app
// already follows answers at once over its connection; one that has not answered by then is
// listed as still connecting.
constexpr int machinesWithin = 5'000;
// The terminal's screen of its own, and the cursor hidden while on it; and back.
constexpr std::string_view enterScreen = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view leaveScreen = "\x1b[?25h\x1b[?1049l";

// One frame of the list drawn over the last, no taller than the screen.
std::string frameOf(const std::vector<ListedMachine>& machines, Clock::time_point now,
                    const Screen& screen, Language language) {
    auto lines = listLines(machines, now, lookOn(screen, language));
    if (screen.height > 0 && lines.size() > screen.height) {
        const size_t hidden = lines.size() - (screen.height - 1);
        lines.resize(screen.height - 1);
        lines.push_back(cutToCells(texts::more(hidden, language), screen.width));
    }
    std::string frame = "\x1b[H";
    for (size_t i = 0; i < lines.size(); ++i)
        frame += lines[i] + (i + 1 < lines.size() ? "\x1b[K\n" : "\x1b[K");
    return frame + "\x1b[J";
}

// How long until an age shown changes ("2 min ago" turns "3 min ago", a session turns stale):
// the list is drawn again then, and not before.
std::optional<Clock::duration> untilAgesChange(const std::vector<RecordedSession>& sessions,
                                               Clock::time_point now) {
    using namespace std::chrono;
    std::optional<Clock::duration> soonest;
    for (const RecordedSession& recorded : sessions) {
        const auto elapsed = std::max(Clock::duration::zero(), now - recorded.session->changed);
        const Clock::duration step = elapsed < hours(1)    ? Clock::duration(minutes(1))
                                     : elapsed < hours(24) ? Clock::duration(hours(1))
                                                           : Clock::duration(hours(24));
        Clock::duration next = step - elapsed % step;
        if (elapsed < staleAfter) next = std::min<Clock::duration>(next, staleAfter - elapsed);
        soonest = std::min(soonest.value_or(next), next);
    }
    return soonest;
}

// Signals reach the event loop through a pipe: a handler may do little more than write.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

int watch(const std::filesystem::path& folder, ListOptions options, Language language, int argc,
          char** argv) {
    QCoreApplication app(argc, argv);
    Screen screen = screenNow();
    const bool inPlace = screen.terminal && !options.json;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH})
        ::sigaction(number, &action, nullptr);
    // A reader that went away ends the watch at the next write, not with the signal.
    ::signal(SIGPIPE, SIG_IGN);

    ListedSessions sessions(folder);
    FolderWatch changes(folder, settleMilliseconds);
    FollowedHosts hosts;
    QTimer clock;
    clock.setSingleShot(true);
    const auto show = [&] {
        const auto recorded = sessions.recorded();
        const auto now = Clock::now();
        const auto machines = listMachines(recorded, now, hosts.standings());
        std::string output;
        if (options.json)
            output = listDocument(machines) + "\n";
        else if (inPlace)
            output = frameOf(machines, now, screen, language);
        else
            output = textOf(machines, now, screen, language) + "\n";
        if (!writeAll(output)) app.exit(0);
        if (options.json) return;
        if (const auto wait = untilAgesChange(recorded, now)) {
            const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
            clock.start(int(std::min<long long>(milliseconds + 1, 24 * 3600 * 1000)));
        }
    };
    QObject::connect(&changes, &FolderWatch::changed, [&](const FolderChanges& changed) {
        if (sessions.read(changed)) show();
    });
    QObject::connect(&hosts, &FollowedHosts::updated, [&](const std::vector<RecordUpdate>& news) {
        if (sessions.take(news)) show();
    });
    QObject::connect(&hosts, &FollowedHosts::changed, [&] {
        sessions.keepOnly([&](const std::string& host) { return hosts.follows(host); });
        show();
    });
    QObject::connect(&clock, &QTimer::timeout, show);
    QSocketNotifier interrupts(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&interrupts, &QSocketNotifier::activated, [&] {
        char number;
        while (::read(signalPipe[0], &number, 1) == 1) {
            if (number != SIGWINCH) {
                app.exit(0);
            } else if (inPlace) {
                screen = screenNow();
                show();
            }
        }
    });

    if (inPlace) writeAll(enterScreen);
    sessions.read({.everything = true, .names = {}});
    {
        // Shown at once, the other machines as they come.
        const QSignalBlocker quietly(hosts);
        hosts.followFile(usersHostsFile(), usersSsh(runtimeFolder()));
    }
    show();
    const int status = app.exec();
    if (inPlace) writeAll(leaveScreen);
    return status;
}

}  // namespace

int runList(const std::filesystem::path& folder, ListOptions options, Language language, int argc,
            char** argv) {
    if (options.watch) return watch(folder, options, language, argc, argv);
    ListedSessions sessions(folder);
    sessions.read({.everything = true, .names = {}});
    // The other machines are asked all at once, and listed as far as they answered in time.
    std::vector<HostStanding> standings;
    if (const auto named = hostsInFile(usersHostsFile()); !named.empty()) {
        QCoreApplication app(argc, argv);
        FollowedHosts hosts;
        QObject::connect(&hosts, &FollowedHosts::updated,
                         [&](const std::vector<RecordUpdate>& news) { sessions.take(news); });
        QObject::connect(&hosts, &FollowedHosts::changed, [&] {
            if (hosts.settled()) app.quit();
        });
        hosts.follow(named, usersSsh(runtimeFolder()));
        QTimer::singleShot(machinesWithin, &app, &QCoreApplication::quit);
        if (!hosts.settled()) app.exec();
        standings = hosts.standings();
    }
    return printList(sessions, standings, options, language);
}

}  // namespace morlune::tray_app
