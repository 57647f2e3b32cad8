/*
 * Runs child programs for the tests with posix_spawn. startProgramWithInput does the launching for
 * the other two starters: startProgram writes the input and closes the pipe, while runProgram
 * closes it at once, waits through exitStatus and then reads back what was written. Each child has
 * to be waited for once, by exitStatus or by a call of running that finds it ended.
 */
#include "Programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "support/Eventually.h"

namespace morlune::tray_app {

pid_t startProgramWithInput(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, int& input, int output,
                            int errors) {
    int feed[2];
    input = -1;
    if (pipe(feed) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    // The child must not keep its own copy of the writing end, or it would never see the end of
    // its input.
    posix_spawn_file_actions_addclose(&actions, feed[1]);
    for (const auto& [fd, to] : {std::pair{1, output}, std::pair{2, errors}}) {
        if (to >= 0)
            posix_spawn_file_actions_adddup2(&actions, to, fd);
        else
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
    // posix_spawn wants arrays of non-const char pointers ended by null. The pointers lead into
    // these copies, which must outlive the call.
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
    // Set even when the spawn failed, so the caller has a pipe to close although the result is -1.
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
    // A write may take only part of the data, so the loop goes on from where the last one stopped.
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

namespace {

// Takes over `fd` and closes it. The child wrote through the same file offset, which now stands at
// the end, hence the rewind.
std::string contentOf(int fd) {
    std::string content;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, got);
    ::close(fd);
    return content;
}

}  // namespace

Finished runProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
    // Memory files, unlike pipes, do not fill up and block a child that nobody is reading from.
    const int output = memfd_create("output", MFD_CLOEXEC),
              errors = memfd_create("errors", MFD_CLOEXEC);
    int input = -1;
    const pid_t pid = startProgramWithInput(arguments, environment, input, output, errors);
    if (input >= 0) ::close(input);
    const int status = pid > 0 ? exitStatus(pid) : -1;
    return {status, contentOf(output), contentOf(errors)};
}

int exitStatus(pid_t pid, int seconds) {
    int status = 0;
    pid_t waited = 0;
    if (!test::eventually([&] { return (waited = waitpid(pid, &status, WNOHANG)) != 0; },
                          std::chrono::seconds(seconds))) {
        kill(pid, SIGKILL);
        // Collects the killed child, so that no zombie is left.
        waitpid(pid, &status, 0);
        return -1;
    }
    return waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool running(pid_t pid) {
    int status = 0;
    // Finding the child ended also reaps it, so a later exitStatus would return -1.
    return waitpid(pid, &status, WNOHANG) == 0;
}

}  // namespace morlune::tray_app
