#!/usr/bin/env bash
# Builds the installer and runs every test, a compiler warning failing the build, in two lanes:
# the fast one (unit and integration tests, labelled fast), then the full one (everything else:
# the real window and tray on X11 and Wayland, the package, Ansible, OpenSSH, the agents' own
# clients, the fuzzers; labelled slow). With --fast, only the fast lane, and no fuzzers built.
# With --sanitize, builds it with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ instead, and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
    scripts/setup.sh --tests
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    cmake -S . -B build-sanitize -G Ninja -Wno-dev -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    cmake --build build-sanitize -j2
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j2
    exit
fi
if [ "${1:-}" = "--fast" ]; then
    scripts/build.sh -DMORLUNE_WARNINGS_AS_ERRORS=ON -DMORLUNE_FUZZERS=OFF
    exec ctest --test-dir build --output-on-failure -j2 -L fast
fi
[ $# -eq 0 ] || { echo "test: unknown argument $1 (--fast or --sanitize)" >&2; exit 2; }
scripts/setup.sh --agents
scripts/build.sh -DMORLUNE_WARNINGS_AS_ERRORS=ON -DMORLUNE_FUZZERS=ON
echo "== the fast lane"
ctest --test-dir build --output-on-failure -j2 -L fast
echo "== the full lane"
ctest --test-dir build --output-on-failure -j2 -LE fast
