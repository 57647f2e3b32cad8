#include "Programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace morlune::tray_app {

pid_t startProgramWithInput(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, int& input) {
    int feed[2];
    input = -1;
    if (pipe(feed) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    posix_spawn_file_actions_addclose(&actions, feed[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argvCopy = arguments, envCopy = environment;
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (auto& text : strings) list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    const auto argv = pointers(argvCopy), envp = pointers(envCopy);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(feed[0]);
    input = feed[1];
    return pid;
}

pid_t startProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& input,
                   bool* inputTaken) {
    int feed = -1;
    const pid_t pid = startProgramWithInput(arguments, environment, feed);
    // A program that exits before reading its input must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    while (pid > 0 && written < input.size()) {
        const ssize_t got = write(feed, input.data() + written, input.size() - written);
        if (got <= 0) break;
        written += size_t(got);
    }
    if (inputTaken) *inputTaken = pid > 0 && written == input.size();
    if (feed >= 0) close(feed);
    return pid;
}

int exitStatus(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

}  // namespace morlune::tray_app
