#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/posix/PosixSystem.h"

extern char** environ;

namespace morlune {

namespace {

// What the process runs; empty when it is gone or not ours to look at.
std::string executableOf(const fs::path& process) {
    std::error_code unreadable;
    std::string executable = fs::read_symlink(process / "exe", unreadable).string();
    if (unreadable) return {};
    // A binary replaced while it runs still names its old place.
    static const std::string deleted = " (deleted)";
    if (executable.ends_with(deleted)) executable.resize(executable.size() - deleted.size());
    return executable;
}

// This process's environment as "NAME=value" entries, with `overrides` set over it.
std::vector<std::string> environmentWith(const Environment& overrides) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (!overrides.contains(name)) variables.push_back(variable);
    }
    for (const auto& [name, value] : overrides) variables.push_back(name + "=" + value);
    return variables;
}

// Called directly: the C library's declarations of these calls cannot be linked from C++ in
// every version that has them.
int openProcess(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void sendSignal(const RunningProgram& process, int signal) {
    if (process.handle)
        (void)::syscall(SYS_pidfd_send_signal, process.handle->descriptor(), signal, nullptr, 0);
    else
        (void)::kill(process.pid, signal);
}

}  // namespace

ProcessHandle::~ProcessHandle() {
    ::close(descriptor_);
}

ToolRun PosixSystem::askTool(const fs::path& tool, const std::vector<std::string>& arguments) {
    return spawnTool(tool, arguments, true);
}

ToolRun PosixSystem::runTool(const fs::path& tool, const std::vector<std::string>& arguments) {
    return spawnTool(tool, arguments, false);
}

ToolRun PosixSystem::spawnTool(const fs::path& tool, const std::vector<std::string>& arguments,
                               bool captureOutput) {
    ToolRun run;
    int pipeEnds[2] = {-1, -1};
    if (captureOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (captureOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> argumentList{tool.string()};
    argumentList.insert(argumentList.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argumentList) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) ::close(pipeEnds[1]);
    if (spawned != 0) {
        if (captureOutput) ::close(pipeEnds[0]);
        return run;
    }
    run.started = true;

    if (captureOutput) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            run.output.append(buffer, static_cast<size_t>(got));
        }
        ::close(pipeEnds[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

std::vector<RunningProgram> PosixSystem::runningPrograms(const ProgramFilter& wanted) {
    std::vector<RunningProgram> programs;
    const uid_t user = ::getuid();
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat info {};
        if (::stat(entry->path().c_str(), &info) != 0 || info.st_uid != user) continue;
        const std::string executable = executableOf(entry->path());
        if (executable.empty() || !wanted(executable)) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        // Held only after it was recognised, and recognised again once held, so that the hold
        // cannot be on a process that took over the id in between.
        std::shared_ptr<const ProcessHandle> handle;
        if (const int descriptor = openProcess(pid); descriptor >= 0) {
            handle = std::make_shared<const ProcessHandle>(descriptor);
            if (executableOf(entry->path()) != executable) continue;
        } else if (errno == ESRCH) {
            continue;
        }
        programs.push_back({pid, executable, std::move(handle)});
    }
    return programs;
}

pid_t PosixSystem::parentProcess() {
    return ::getppid();
}

void PosixSystem::terminate(const RunningProgram& process) {
    sendSignal(process, SIGTERM);
}

void PosixSystem::forceTerminate(const RunningProgram& process) {
    sendSignal(process, SIGKILL);
}

Status PosixSystem::launch(const fs::path& executable, const Environment& overrides) {
    std::string program = executable.string();
    char* argv[] = {program.data(), nullptr};
    // Built before the fork: the child may only make async-signal-safe calls.
    std::vector<std::string> variables = environmentWith(overrides);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The exec's errno comes back through a pipe that closes on a successful exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return Status::fromErrno(errno, program);
    // Two forks, so that the app is nobody's child: it outlives the installer and leaves no
    // zombie behind. Only async-signal-safe calls happen between fork and exec.
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Status::fromErrno(error, program);
    }
    if (middle == 0) {
        ::setsid();
        const pid_t app = ::fork();
        if (app == 0) {
            ::close(report[0]);
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
            ::execve(argv[0], argv, envp.data());
            const int error = errno;
            (void)!::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(app < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    while ((got = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Status::fromErrno(EAGAIN, program);
    if (got == sizeof execError) return Status::fromErrno(execError, program);
    return Status::success();
}

bool PosixSystem::isTerminated(const RunningProgram& process) {
    // A handle turns readable when its process exits, whether or not it has been reaped.
    if (process.handle) {
        pollfd exited{process.handle->descriptor(), POLLIN, 0};
        return ::poll(&exited, 1, 0) != 0;
    }
    if (::kill(process.pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(process.pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the command name, which is in parentheses and may hold anything.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state == 'Z' || state == 'X';
}

bool PosixSystem::waitForExit(const std::vector<RunningProgram>& processes,
                              std::chrono::milliseconds atMost) {
    std::vector<pollfd> handles;
    for (const auto& process : processes) {
        if (!process.handle) {
            sleepFor(atMost);
            return false;
        }
        handles.push_back({process.handle->descriptor(), POLLIN, 0});
    }
    const auto deadline = std::chrono::steady_clock::now() + atMost;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(handles.data(), handles.size(),
                                 static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

}  // namespace morlune
