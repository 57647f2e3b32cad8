#!/bin/sh
# Fuzzes one target for a fixed number of runs from a fixed random seed, starting from the seed
# corpus folders given. The inputs it finds go to a fresh folder inside `scratch`, never into the
# seeds; an input that breaks an invariant is kept there as crash-*.
# Usage: fuzz-runs.sh <fuzzer> <runs> <scratch folder> <seed folder>...
set -eu
fuzzer=$1 runs=$2 scratch=$3
shift 3
mkdir -p "$scratch"
rm -rf "$scratch/found" "$scratch"/crash-*
mkdir "$scratch/found"
exec "$fuzzer" -runs="$runs" -seed=1 -max_len=65536 -artifact_prefix="$scratch/crash-" \
    "$scratch/found" "$@"
