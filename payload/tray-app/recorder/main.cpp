// The status hook's recorder, run by morlune-status.sh beside it as
// `morlune-status-recorder <state> [<agent>]` with the agent's hook input on standard input. It
// records the session's state in ~/.claude/morlune/<session>.json for the app, with the agent
// that ran it (named after the state, or else told by the hooks folder it lies in) and the first
// line of the session's latest prompt. The
// agent waits for it on every prompt and tool call, so it starts no other program and loads no
// library but the C library; and it must never disturb the agent: it writes no output, reads all
// of its input (a writer never sees a broken pipe), and exits with status 0 whatever happens, a
// crash included. With `--follow` alone it is instead the app's reader of this machine's sessions
// from another one, over ssh (Follow.h).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "Follow.h"
#include "StateFolder.h"
#include "StatusRecord.h"
#include "contract/Descriptor.h"

namespace {

using namespace morlune::hook;
using morlune::Descriptor;

// Where the input is read: memory left untouched beyond what is read into it, so that a small
// input costs no more than its size.
char inputBuffer[inputLookedAt];

// Reads standard input to its end and drops it. Safe in a signal handler.
void drainInput() {
    ssize_t got;
    while ((got = ::read(STDIN_FILENO, inputBuffer, sizeof inputBuffer)) > 0 ||
           (got < 0 && errno == EINTR)) {
    }
}

// A fault of the recorder ends it as a success, its input taken all the same: it has nothing to
// tell the agent.
void exitQuietlyOnFaults() {
    static char faultStack[64 * 1024];
    const stack_t stack{.ss_sp = faultStack, .ss_flags = 0, .ss_size = sizeof faultStack};
    ::sigaltstack(&stack, nullptr);
    struct sigaction quietExit {};
    quietExit.sa_handler = [](int) {
        drainInput();
        ::_exit(0);
    };
    quietExit.sa_flags = SA_ONSTACK;
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS})
        ::sigaction(fault, &quietExit, nullptr);
    // A file size limit fails the write instead of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
}

// The first `inputLookedAt` bytes of standard input, fewer only when it ends (or fails) first.
std::string_view readInput() {
    size_t filled = 0;
    while (filled < sizeof inputBuffer) {
        const ssize_t got = ::read(STDIN_FILENO, inputBuffer + filled, sizeof inputBuffer - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    return {inputBuffer, filled};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--follow")
        return followStateFolder(std::getenv("HOME"), STDOUT_FILENO, STDERR_FILENO);
    exitQuietlyOnFaults();
    try {
        const std::string_view input = readInput();
        const std::string state = argc > 1 ? argv[1] : "";
        const Descriptor folder(isHookState(state) ? openStateFolder(std::getenv("HOME")) : -1);
        if (folder.valid()) {
            const char* const* afterProgram = argv + 1;
            const std::span arguments(afterProgram, static_cast<size_t>(argc - 1));
            const morlune::agents::Agent* named = agentNamedIn(arguments);
            // An agent named but not known is not guessed at.
            const std::string agent = named                  ? std::string(named->id)
                                      : arguments.size() > 1 ? ""
                                                             : agentOf(argv[0]);
            HookInput fields =
                readHookInput(input, named ? named->fields : morlune::agents::InputFields{});
            const std::string name = recordName(fields.sessionId);
            // The conversation keeps the name its latest prompt gave it until the next prompt.
            if (fields.prompt.empty())
                fields.prompt = readHookInput(readRecord(folder.get(), name)).prompt;
            saveRecord(folder.get(), name, recordText(fields, state, agent, std::time(nullptr)));
        }
    } catch (...) {
    }
    drainInput();
    return 0;
}
