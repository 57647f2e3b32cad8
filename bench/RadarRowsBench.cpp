// The radar's rows with what tells sessions apart (agent, prompt, message), in process, at 10 and
// 1,000 sessions: reading the records, putting them in order with their texts, and drawing the
// window offscreen. Run by bench/radar.sh; any Google Benchmark flag works.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "Overview.h"
#include "SessionFolder.h"
#include "SessionWindow.h"

namespace fs = std::filesystem;
using namespace morlune::tray_app;

namespace {

// A state folder of `count` records as the hook writes them, a fifth of them in one folder.
fs::path folderOf(int count) {
    const fs::path folder = fs::temp_directory_path() / ("radar-rows-" + std::to_string(count));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const char* states[] = {"working", "done", "needs", "session-start", "done"};
    for (int i = 0; i < count; ++i) {
        const std::string id = "4f2a9c1e-77b0-4c51-9d1e-" + std::to_string(100000000000 + i);
        std::ofstream(folder / (id + ".json"))
            << R"({"session_id":")" << id << R"(","state":")" << states[i % 5]
            << R"(","event":"Notification","cwd":"/home/ada/src/project-)" << (i % 5 ? i : 0)
            << R"(","time":"2026-12-16T08:42:04Z","agent":")" << (i % 2 ? "codex" : "claude-code")
            << R"(","prompt":"Fix the checkout total when a coupon is applied twice )" << i
            << R"(","message":"Claude needs your permission to use Bash"})" << '\n';
    }
    return folder;
}

const Clock::time_point now = Clock::from_time_t(1797410000);

void readRecords(benchmark::State& state) {
    const fs::path folder = folderOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(readSessionFolder(folder));
    fs::remove_all(folder);
}

void orderRows(benchmark::State& state) {
    const fs::path folder = folderOf(state.range(0));
    const std::vector<Session> sessions = readSessionFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(overviewOf(sessions, now, morlune::Language::english));
    fs::remove_all(folder);
}

void drawRows(benchmark::State& state) {
    const fs::path folder = folderOf(state.range(0));
    const Overview overview =
        overviewOf(readSessionFolder(folder), now, morlune::Language::english);
    SessionWindow window(morlune::Language::english);
    window.show(overview);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.show(overview);
        window.render(&image);
    }
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(readRecords)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(orderRows)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(drawRows)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
