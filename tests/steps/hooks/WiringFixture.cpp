/*
 * Builds hook scripts for the wiring tests and runs work that must not touch the test process.
 * That work happens in a forked child, which sends its answer through a pipe. The parent accepts
 * the answer only if the child exits with 0.
 */
#include "WiringFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace morlune::test {

MORLUNE_IN_BOTH_LANGUAGES(BilingualWiringTest);

void WiringTest::layOutPayload(const std::vector<std::string>& scripts) {
    for (const auto& name : scripts) {
        const std::string body =
            name == "morlune-status.sh"
                ? "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/ran-with\"\n"
                : "# " + name + "\n";
        writeFile(payloadHooks() / name, body);
        fs::permissions(payloadHooks() / name, fs::perms(0644));
    }
    // Needed for an empty list, which must still leave a hooks folder.
    fs::create_directories(payloadHooks());
}

Immutable::Immutable(fs::path path) : path_(std::move(path)), held_(setImmutable(path_, true)) {}

Immutable::~Immutable() {
    if (held_) setImmutable(path_, false);
}

std::string runInChild(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return "child failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string answer = work();
        const bool sent =
            ::write(channel[1], answer.data(), answer.size()) == ssize_t(answer.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // Read to the end before waiting: a child whose answer overfills the pipe blocks in write, so
    // waiting first would hang both.
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return "child failed";
    return answer;
}

void becomeNobody() {
    // Group first, because after setuid the process may no longer change its group. Exit code 2
    // makes runInChild answer "child failed".
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
}

}  // namespace morlune::test
