#!/usr/bin/env bash
# Builds the installer and runs every test, a compiler warning failing the build. With --sanitize, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ instead, and runs every test there.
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
scripts/setup.sh --agents
scripts/build.sh -DMORLUNE_WARNINGS_AS_ERRORS=ON
ctest --test-dir build --output-on-failure -j2
