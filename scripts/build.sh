#!/usr/bin/env bash
# Sets up the machine for the tests and builds everything, the installer bundle and the tests,
# into build/. Arguments go to CMake's configuration (scripts/test.sh passes one).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake -S . -B build -G Ninja -Wno-dev "$@" >/dev/null
cmake --build build -j2
