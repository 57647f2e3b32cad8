// The status hook run as an agent runs it, against `sh -c true` with the same input: each
// started directly (no shell in between to subtract), taking turns, over rounds of runs.
// Usage: hook-run-bench <rounds> <runs> <input file> <home> <hook> <state> [<agent>]
// Prints "<hook ms> <sh ms> <ratio> <lowest ratio> <highest ratio>": the medians over the rounds
// of each round's median, and the spread of the rounds' ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds from starting `arguments` with `input` on its standard input to its exit.
double timedRun(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                int input) {
    ::lseek(input, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv, envp;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "hook-run-bench: %s did not run to success\n", argv[0]);
        std::exit(1);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: hook-run-bench rounds runs input home hook state [agent]\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]), runs = std::atoi(argv[2]);
    const int input = ::open(argv[3], O_RDONLY | O_CLOEXEC);
    if (input < 0 || rounds < 1 || runs < 1) return 2;
    const std::vector<std::string> environment{std::string("HOME=") + argv[4],
                                               "PATH=/usr/bin:/bin"};
    std::vector<std::string> hook{argv[5], argv[6]};
    if (argc == 8) hook.emplace_back(argv[7]);
    const std::vector<std::string> bare{"/bin/sh", "-c", "true"};

    std::vector<double> hookMedians, bareMedians, ratios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> hookTimes, bareTimes;
        for (int run = 0; run < runs; ++run) {
            // Each goes first in turn.
            if ((round + run) % 2) hookTimes.push_back(timedRun(hook, environment, input));
            bareTimes.push_back(timedRun(bare, environment, input));
            if (!((round + run) % 2)) hookTimes.push_back(timedRun(hook, environment, input));
        }
        hookMedians.push_back(median(hookTimes));
        bareMedians.push_back(median(bareTimes));
        ratios.push_back(hookMedians.back() / bareMedians.back());
    }
    std::printf("%.2f %.2f %.2f %.2f %.2f\n", median(hookMedians), median(bareMedians),
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
