#!/usr/bin/env bash
# Sets up the machine and builds the installer bundle into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build -j2
