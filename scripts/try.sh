#!/usr/bin/env bash
# Builds the installer in Release (into build-release/, only the installer, its window module and
# its payload) and runs a headless install into ./sandbox, then prints what it wrote.
# Pass MORLUNE_INSTALL_ACTION=uninstall to take it out again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DMORLUNE_TESTS=OFF \
    >/dev/null
# The build's progress goes to standard error, so that standard output holds only the report.
cmake --build build-release -j2 --target morlune-installer >&2
status=0
MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT="$PWD/sandbox" \
    "build-release/Morlune Installer.app/Contents/MacOS/morlune-installer" || status=$?
echo "exit status: $status"
echo "sandbox:" && (cd sandbox && find . -mindepth 1 | sort | sed 's/^/  /')
exit "$status"
