/*
 * Starts the installer as a child process and hands back its exit status with what it wrote. The
 * shorter overload passes an empty Invocation to the longer one, which redirects output to files,
 * builds the environment and arguments, spawns, waits and only then reads the files. Runs sharing
 * a scratch folder must follow one another, since each truncates the same two files.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace morlune::test {

namespace {

// The installer as another user can start it: its whole bundle (the payload beside the program)
// copied where they can reach it, whatever the folders above the build allow.
fs::path startableByAnyone(const fs::path& program) {
    // Three levels up: B.app/Contents/MacOS/morlune-installer gives B.app, and the remainder is
    // appended to the copy's path.
    const fs::path bundle = program.parent_path().parent_path().parent_path();
    return reachableByAnyone(bundle) / program.lexically_relative(bundle);
}

}  // namespace

ProgramRun runInstaller(const std::vector<std::string>& variables, const fs::path& scratch,
                        const fs::path& program) {
    return runInstaller(variables, scratch, Invocation{}, program);
}

ProgramRun runInstaller(const std::vector<std::string>& variables, const fs::path& scratch,
                        const Invocation& invocation, const fs::path& program) {
    // Files, unlike pipes, cannot fill up and block the child while this process waits for it.
    const fs::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> environment = variables;
    // The one variable added to the caller's.
    environment.push_back("PATH=/usr/bin:/bin");
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{(invocation.as ? startableByAnyone(program) : program).string()};
    words.insert(words.end(), invocation.arguments.begin(), invocation.arguments.end());
    // Comes after the arguments are in place, because the user's command wraps the complete
    // command line.
    if (invocation.as) words = invocation.as->running(words);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProgramRun run;
    // posix_spawn does not search PATH, so the first word has to be a path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the status at -1 and both outputs empty.
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

}  // namespace morlune::test
