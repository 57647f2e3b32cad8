#!/usr/bin/env bash
# Fuzzes the config load/merge/unwire path, the editors' extension index and the status hook's
# reading of its input with clang's libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the checked-in corpus in tests/corpus. Builds into
# build-fuzz/; new inputs found go to build-fuzz/corpus/, a crashing one to build-fuzz/crash-*.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/setup.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -Wno-dev -DMORLUNE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j2 --target config_fuzz index_fuzz hook_input_fuzz
run() {
    local target=$1
    shift
    mkdir -p "build-fuzz/corpus/$target"
    (cd build-fuzz && "tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 \
        -artifact_prefix=crash- "corpus/$target" "$@")
}
run config_fuzz "$PWD/tests/corpus/settings" "$PWD/tests/corpus/hooks"
run index_fuzz "$PWD/tests/corpus/extensions"
run hook_input_fuzz "$PWD/tests/corpus/hook-input"
