// Measures how the app keeps up with its state folder, in process, drawing offscreen:
//
//     radar-bench reaction <folder> <records> <trials>
//         <records> records present; prints the milliseconds from renaming a new record into the
//         folder to its being shown, one line per trial
//     radar-bench churn <folder> <records> <seconds>
//         <records> records present; another process renames one into the folder every 20 ms;
//         prints "cpu <percent of a core>" for the app and "late <ms>" for every record shown
//         later than 300 ms, then "seen <count> of <written>" and "worst <ms>"
//     radar-bench remote <hosts file> <far folder> <trials>
//         follows the machines of <hosts file> through `ssh` on PATH, as the app does; once
//         every one is connected, prints "ready <sessions> <ms>"; then the milliseconds from
//         renaming a new record into <far folder>, the state folder of the last of them, to its
//         being shown, one line per trial
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "HostList.h"
#include "Radar.h"
#include "RuntimeFolder.h"

namespace fs = std::filesystem;
using namespace morlune::tray_app;

namespace {

using Steady = std::chrono::steady_clock;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch())
        .count();
}

// A record as the hook writes it: beside, then renamed into place.
void record(const fs::path& folder, const std::string& id, const std::string& state,
            const std::string& project) {
    const fs::path beside = folder / ("." + id + ".tmp");
    const std::time_t now = std::time(nullptr);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    std::ofstream(beside) << R"({"session_id":")" << id << R"(","state":")" << state
                          << R"(","event":"Notification","cwd":"/src/)" << project
                          << R"(","time":")" << time << R"("})" << '\n';
    fs::rename(beside, folder / (id + ".json"));
}

void fill(const fs::path& folder, int records) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < records; ++i) record(folder, "s" + std::to_string(i), "done", "p");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until `done` holds.
template <typename Done>
void waitFor(const Done& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Renames a new record into `folder` at each trial, once the app has been quiet for a while,
// and prints how long it took to show among `radar`'s sessions under the name `prefix` + its
// own.
void timeNewRecords(Radar& radar, const fs::path& folder, const std::string& prefix, int trials) {
    for (int trial = 0; trial < trials; ++trial) {
        // Quiet for a while first, as a user's folder is between two hook runs.
        const auto until = Steady::now() + std::chrono::milliseconds(400);
        QTimer::singleShot(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()), [] {});
        while (Steady::now() < until)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::string project = "new" + std::to_string(trial);
        const auto start = Steady::now();
        record(folder, "n" + std::to_string(trial), "needs", project);
        const std::string name = prefix + "n" + std::to_string(trial) + ".json";
        waitFor([&] {
            const auto shown = radar.sessions().find(name);
            return shown != radar.sessions().end() && shown->second.project == project;
        });
        std::cout << std::chrono::duration<double, std::milli>(Steady::now() - start).count()
                  << '\n';
    }
}

int reaction(const fs::path& folder, int records, int trials) {
    fill(folder, records);
    Radar radar(folder, morlune::Language::english, false);
    waitFor([&] { return !radar.overview().lines.empty(); });
    QCoreApplication::processEvents();
    timeNewRecords(radar, folder, "", trials);
    return 0;
}

int remote(const fs::path& hostsFile, const fs::path& farFolder, int trials) {
    const auto hosts = hostsInFile(hostsFile);
    if (hosts.empty()) return 2;
    const fs::path local = fs::temp_directory_path() / ("radar-bench-" + std::to_string(getpid()));
    fs::create_directories(local);
    const auto start = Steady::now();
    Radar radar(local, morlune::Language::english, false);
    const QString runtime = runtimeFolder();
    radar.followHostsFile(hostsFile, "ssh",
                          runtime.isEmpty() ? "none" : runtime + "/morlune-ssh-%C");
    waitFor([&] {
        return std::all_of(radar.remoteHosts().begin(), radar.remoteHosts().end(),
                           [](const auto& host) { return host->state() == HostState::connected; });
    });
    std::cout << "ready " << radar.sessions().size() << ' '
              << std::chrono::duration<double, std::milli>(Steady::now() - start).count() << '\n';
    timeNewRecords(radar, farFolder, hosts.back() + "/", trials);
    fs::remove_all(local);
    return 0;
}

int churn(const fs::path& folder, int records, int seconds) {
    fill(folder, records);
    const pid_t writer = fork();
    if (writer == 0) {
        // Waits for the app to have read the folder, then renames a record every 20 ms; each
        // names itself after its number and the moment it was written.
        usleep(3'000'000);
        const auto start = Steady::now();
        for (int n = 0; Steady::now() - start < std::chrono::seconds(seconds); ++n) {
            record(folder, "s" + std::to_string(n % records), "needs",
                   "c" + std::to_string(n) + "-" + std::to_string(nowNs()));
            std::this_thread::sleep_until(start + std::chrono::milliseconds(20 * (n + 1)));
        }
        _exit(0);
    }
    Radar radar(folder, morlune::Language::english, false);
    std::set<std::string> seen;
    double worst = 0;
    int late = 0;
    double cpuAtStart = -1;
    QObject::connect(&radar, &Radar::refreshed, [&] {
        const long long now = nowNs();
        for (const auto& [name, session] : radar.sessions()) {
            const std::string& project = session.project;
            if (!project.starts_with("c") || !seen.insert(project).second) continue;
            if (cpuAtStart < 0) cpuAtStart = cpuSeconds();
            const double ms = (now - std::stoll(project.substr(project.find('-') + 1))) / 1e6;
            worst = std::max(worst, ms);
            if (ms > 300) ++late;
        }
    });
    const auto until = Steady::now() + std::chrono::seconds(seconds + 4);
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()),
                       [] {});
    while (Steady::now() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double cpu = cpuSeconds() - cpuAtStart;
    int status = 0;
    waitpid(writer, &status, 0);
    std::cout << "cpu " << 100 * cpu / seconds << "\nseen " << seen.size() << " of " << seconds * 50
              << "\nlate " << late << "\nworst " << worst << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: radar-bench reaction|churn <folder> <records> <trials|seconds>\n"
                     "       radar-bench remote <hosts file> <far folder> <trials>\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    if (mode == "remote") return remote(argv[2], argv[3], std::stoi(argv[4]));
    const fs::path folder = argv[2];
    const int records = std::stoi(argv[3]), count = std::stoi(argv[4]);
    if (mode == "reaction") return reaction(folder, records, count);
    if (mode == "churn") return churn(folder, records, count);
    return 2;
}
