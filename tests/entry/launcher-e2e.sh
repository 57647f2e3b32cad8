#!/usr/bin/env bash
# The installer's launcher, started as desktops start it, from a working folder of its own:
#   1. `gio launch` (which tells the launcher nothing of where it is) and `dex` (which knows no
#      %k) start the bundle the launcher was built beside: a headless install lands in a sandbox;
#   2. opened through GLib by its file name, as a file manager opens it, a launcher copied beside
#      another bundle starts that bundle.
# Usage: launcher-e2e.sh <folder that holds the launcher and the installer bundle>
set -euo pipefail
e2e_name=launcher-e2e
source "$(dirname "$0")/../support/e2e.sh"

launcher="$(cd "$1" && pwd)/Morlune Installer.desktop"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check=$(desktop-file-validate "$launcher" 2>&1) || fail "$check"
[ -z "$check" ] || fail "$check"

export MORLUNE_INSTALL_HEADLESS=1 LANG=C.UTF-8 HOME="$work/home"
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"

# 1. The bundle the launcher was built beside.
for tool in gio dex; do
    export MORLUNE_INSTALL_ROOT="$work/$tool"
    case $tool in
        gio) gio launch "$launcher" >/dev/null ;;
        dex) dex "$launcher" >/dev/null ;;
    esac
    wait_for "$MORLUNE_INSTALL_ROOT/home/.claude/settings.json" "nothing installed by $tool"
    [ -x "$MORLUNE_INSTALL_ROOT/Applications/Morlune.app/Contents/MacOS/morlune" ] ||
        fail "no app installed by $tool"
done
wait_gone "$MORLUNE_INSTALL_ROOT/home/.morlune-installer.lock" "the last install did not end"

# 2. A launcher beside another bundle, opened the way a file manager opens it.
moved="$work/moved"
stand_in="$moved/Morlune Installer.app/Contents/MacOS/morlune-installer"
mkdir -p "$(dirname "$stand_in")"
cp "$launcher" "$moved/"
printf '#!/bin/sh\npwd > "%s"\n' "$work/started" >"$stand_in"
chmod +x "$stand_in"
/usr/bin/python3 - "$moved/Morlune Installer.desktop" <<'PY'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
Gio.DesktopAppInfo.new_from_filename(sys.argv[1]).launch([], None)
PY
wait_for "$work/started" "the bundle beside the launcher did not start"

echo "launcher-e2e: passed"
