#!/usr/bin/env bash
# Builds the installer and runs a headless install into ./sandbox, then prints what it wrote.
# Pass MORLUNE_INSTALL_ACTION=uninstall to take it out again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
status=0
MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT="$PWD/sandbox" \
    "build/Morlune Installer.app/Contents/MacOS/morlune-installer" || status=$?
echo "exit status: $status"
echo "sandbox:" && (cd sandbox && find . -mindepth 1 | sort | sed 's/^/  /')
exit "$status"
