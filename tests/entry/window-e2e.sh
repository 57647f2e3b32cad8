#!/usr/bin/env bash
# The installer's window for real, on a virtual X server, driven as a user drives it:
#   1. start it on a sandbox, press Return: the install runs; the files appear;
#      press Return again ("Launch Morlune"): it exits with status 0 within a few seconds;
#   2. with the hook unwired by hand, start it again (its screenshot shows what it found: the
#      hook not wired, the extension in VS Code and Cursor) and close its window (Ctrl+W): it
#      exits with status 0;
#   3. at QT_SCALE_FACTOR=2 its window is twice as large in pixels.
# Without XDG_RUNTIME_DIR (as under su or sudo), nothing of Qt's reaches standard error.
# Usage: window-e2e.sh <installer> [folder for screenshots]
set -euo pipefail
e2e_name=window-e2e
source "$(dirname "$0")/../support/e2e.sh"

if [ -z "${MORLUNE_E2E_XVFB:-}" ]; then
    export MORLUNE_E2E_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

installer=$1
shots=${2:-}
work=$(mktemp -d)
installer_pid=
cleanup() {
    [ -n "$installer_pid" ] && kill "$installer_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export MORLUNE_INSTALL_ROOT="$work/sandbox" HOME="$work/home" LANG=C.UTF-8
unset MORLUNE_INSTALL_HEADLESS MORLUNE_INSTALL_DUMPLAYOUT QT_QPA_PLATFORM XDG_RUNTIME_DIR
mkdir -p "$HOME" "$MORLUNE_INSTALL_ROOT/home/.vscode" "$MORLUNE_INSTALL_ROOT/home/.cursor"
app="$MORLUNE_INSTALL_ROOT/Applications/Morlune.app"

# Starts the installer and waits for its window, which gets the keyboard focus.
start() {
    "$installer" 2>>"$work/stderr" &
    installer_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Install Morlune$' | head -1)
    [ -n "$window" ] || fail "no window appeared"
    xdotool windowfocus --sync "$window"
}

shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    settled_shot "$shots/$1.png" import -window "$window"
}

# 1. Install with Return, then launch with Return.
start
shot ready
xdotool key Return
wait_for "$MORLUNE_INSTALL_ROOT/home/.cursor/extensions/extensions.json"
wait_gone "$MORLUNE_INSTALL_ROOT/home/.morlune-installer.lock" "the install did not end"
shot done
[ -x "$app/Contents/MacOS/morlune" ] || fail "the app was not installed"
[ -x "$MORLUNE_INSTALL_ROOT/home/.claude/hooks/morlune-status.sh" ] || fail "no status hook"
grep -q morlune-status "$MORLUNE_INSTALL_ROOT/home/.claude/settings.json" || fail "not wired"
ls "$MORLUNE_INSTALL_ROOT/home/.vscode/extensions" | grep -q '^morlune\.focus-' ||
    fail "no extension in VS Code"
xdotool key Return
expect_exit 5

# 2. Reopened over what the user changed since, then closed.
echo '{"model": "opus"}' >"$MORLUNE_INSTALL_ROOT/home/.claude/settings.json"
start
shot installed
xdotool key ctrl+w
expect_exit 5

# 3. Twice the pixels at twice the scale.
QT_SCALE_FACTOR=2 start
shot scaled
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ "$width" = 880 ] || fail "window is $width pixels wide at scale 2, not 880"
xdotool key ctrl+w
expect_exit 5

[ ! -s "$work/stderr" ] || fail "the installer wrote to standard error: $(cat "$work/stderr")"
echo "window-e2e: passed"
