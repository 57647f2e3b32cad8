#!/usr/bin/env bash
# Fuzzes the config load/merge/unwire path, the editors' extension index and the status hook's
# reading of its input with clang's libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the checked-in corpus in tests/corpus. Builds into
# build-fuzz/; new inputs found go to build-fuzz/corpus/, an input that breaks an invariant to
# build-fuzz/crash-*. Every target runs for its time, whatever the others found; a line per
# target says how it went, and the exit status is 1 when any failed.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/setup.sh --tests
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -Wno-dev -DMORLUNE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j2 --target config_fuzz index_fuzz hook_input_fuzz

declare -A seeds=(
    [config_fuzz]="$PWD/tests/corpus/settings $PWD/tests/corpus/hooks"
    [index_fuzz]="$PWD/tests/corpus/extensions $PWD/tests/corpus/settings"
    [hook_input_fuzz]="$PWD/tests/corpus/hook-input $PWD/tests/corpus/settings"
)
report=()
failed=0
for target in config_fuzz index_fuzz hook_input_fuzz; do
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/$target.log"
    # shellcheck disable=SC2086 # the seed folders are words
    if (cd build-fuzz && "tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 \
        -artifact_prefix="crash-$target-" "corpus/$target" ${seeds[$target]}) >"$log" 2>&1; then
        report+=("$target: ok, $(grep -o 'Done [0-9]* runs' "$log" | tail -1 | cut -d' ' -f2) runs")
    else
        failed=1
        report+=("$target: FAILED, see build-fuzz/$target.log and build-fuzz/crash-$target-*")
    fi
done
printf '%s\n' "${report[@]}"
exit $failed
