// Stands in for a running app: asked to quit (SIGTERM), it exits the number of milliseconds
// given as its argument later. Just before it exits it writes the steady-clock time in
// nanoseconds to descriptor 3, so that a benchmark can see how long after the exit the
// installer moved on.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

volatile sig_atomic_t asked = 0;

void onQuit(int) {
    asked = 1;
}

}  // namespace

int main(int argc, char** argv) {
    const long delay = argc > 1 ? std::atol(argv[1]) : 0;
    // Held back until the wait, so that a request arriving just before it is not missed.
    sigset_t quit, others;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigprocmask(SIG_BLOCK, &quit, &others);
    struct sigaction action {};
    action.sa_handler = onQuit;
    sigaction(SIGTERM, &action, nullptr);
    // Ready: the benchmark waits for this byte before it asks the app to quit.
    const char ready = 'r';
    (void)!write(3, &ready, 1);
    while (!asked) sigsuspend(&others);
    const timespec linger{delay / 1000, (delay % 1000) * 1'000'000};
    nanosleep(&linger, nullptr);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t exitedAt = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    (void)!write(3, &exitedAt, sizeof exitedAt);
    _exit(0);
}
