#!/usr/bin/env bash
# The installer's window as a native Wayland client, under sway on its headless backend, driven
# as a user drives it (keys sent with wtype):
#   1. with X11 nowhere, the window opens as 440 × the layout report's height; Return installs
#      into a sandbox, the window grows downward for the reload hint, and Return launches the app
#      (whose window shows, as there is no tray) and ends the installer with status 0;
#   2. started again, Tab and Space ask to uninstall; Tab and Space answer "Uninstall" (Cancel is
#      the default) and the app is
#      gone; Ctrl+W closes the window with status 0.
# After the install, a screen reader's view over AT-SPI (a private session bus) names the reload
# hint with its whole instruction, keys included, each card with its status, and the button.
# Nothing of Qt's reaches standard error. The installer and the app it launches have a runtime
# folder of their own (WAYLAND_DISPLAY names the compositor's socket by its full path), so that
# an app another test launched cannot stand in for this one. Screenshots (grim) go beside the X11
# ones. Dragging the window is not driven: headless sway gives its clients no pointer that
# Debian's tools can move.
# Usage: wayland-e2e.sh <installer> [folder for screenshots]
set -euo pipefail
e2e_name=wayland-e2e
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/headless-sway.sh"
on_private_bus "$@"

installer=$1
shots=${2:-}
work=$(mktemp -d)
app="$work/sandbox/Applications/Morlune.app"
installer_pid=
cleanup() {
    [ -n "$installer_pid" ] && kill "$installer_pid" 2>/dev/null || true
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/exe" 2>/dev/null)" = "$app/Contents/MacOS/morlune" ] &&
            kill "${process#/proc/}" 2>/dev/null
    done
    stop_sway
    rm -rf "$work"
}
trap cleanup EXIT

export MORLUNE_INSTALL_ROOT="$work/sandbox" HOME="$work/home" LANG=C.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset MORLUNE_INSTALL_HEADLESS MORLUNE_INSTALL_DUMPLAYOUT QT_QPA_PLATFORM
mkdir -p "$HOME" "$MORLUNE_INSTALL_ROOT/home/.vscode"
title='Install Morlune'

start_sway
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts the installer and waits for its window, which sway gives the keyboard focus.
start() {
    "$installer" 2>>"$work/stderr" &
    installer_pid=$!
    geometry=$(await_window "$title") || fail "no window appeared"
    shell=$(swaymsg -t get_tree | jq -r --arg name "$title" '.. | objects |
        select(.name? == $name) | .shell' | head -1)
    [ "$shell" = xdg_shell ] || fail "the window is no native Wayland client ($shell)"
    window=$(swaymsg -t get_tree | jq --arg name "$title" '.. | objects |
        select(.name? == $name and (.type? == "con" or .type? == "floating_con")) | .id' | head -1)
    eventually back || fail "the window does not have the focus"
}

# The id of the window of that title that has the keyboard focus; nothing when none has.
focus() {
    swaymsg -t get_tree |
        jq --arg name "$title" '.. | objects | select(.name? == $name and .focused == true) | .id'
}

# wtype pauses before the keys: each run makes a new virtual keyboard whose keymap the window
# must take first, and nothing tells when it has; without the pause the keys are lost.
keys() {
    wtype -s 400 "$@"
}

# The question asked before an uninstall: a window of the same title, which has the focus.
asked() { [ -n "$(focus)" ] && [ "$(focus)" != "$window" ]; }
back() { [ "$(focus)" = "$window" ]; }

# The installer's window, or with "screen" the whole output (where a question shows beside it).
shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    if [ "${2:-}" = screen ]; then
        settled_shot "$shots/$1.png" grim
    else
        settled_shot "$shots/$1.png" grim -g "$(window_geometry "$title")"
    fi
}

size() { echo "${geometry#* }"; }

# 1. Install with Return, then launch with Return.
report=$(MORLUNE_INSTALL_DUMPLAYOUT=1 "$installer" 2>>"$work/stderr")
fitting=$(head -1 <<<"$report" | sed 's/^fitting //')
[ "${fitting%×*}" = 440 ] || fail "layout report: $report"
start
[ "$(size)" = "440x${fitting#*×}" ] || fail "window is $(size), not 440x${fitting#*×}"
shot wayland-ready
keys -k Return
wait_for "$MORLUNE_INSTALL_ROOT/home/.vscode/extensions/extensions.json"
wait_gone "$MORLUNE_INSTALL_ROOT/home/.morlune-installer.lock" "the install did not end"
shot wayland-done
[ -x "$app/Contents/MacOS/morlune" ] || fail "the app was not installed"
grep -q morlune-status "$MORLUNE_INSTALL_ROOT/home/.claude/settings.json" || fail "not wired"
geometry=$(window_geometry "$title")
grown=$(($(size | cut -dx -f2) - ${fitting#*×}))
# The hint: 14 above it, 9 + its sentence + 6 + the key caps' 17 + 10 inside it.
[ "$grown" -ge $((14 + 42 + 10)) ] || fail "the window grew by $grown for the reload hint"
[ "$(size | cut -dx -f1)" = 440 ] || fail "the window is $(size) with the hint"
tree=$(/usr/bin/python3 "$(dirname "$0")/accessibility-tree.py" "Morlune Installer")
tab=$'\t'
for line in \
    "One step left · reload VS Code to get jump highlights${tab}Press Ctrl+Shift+P, then choose Reload Window, or restart it" \
    "filler${tab}App — " "filler${tab}hook — 7 events" "filler${tab}Extension — Installed" \
    "push button${tab}Launch Morlune"; do
    grep -qF "$line" <<<"$tree" || fail "a screen reader does not read \"$line\": $tree"
done
keys -k Return
expect_exit 5
# With no tray on this desktop, the launched app shows its sessions in a window of its own.
await_window Morlune >/dev/null || fail "the launched app shows no window"

# 2. Uninstall, asked first, then close with Ctrl+W.
start
keys -k Tab -k space
eventually asked || fail "no question before the uninstall"
shot wayland-uninstall-question screen
# Cancel is the default answer: Tab to Uninstall, and press it.
keys -k Tab -k space
for _ in $(seq 50); do
    [ -e "$app" ] || break
    sleep 0.1
done
[ ! -e "$app" ] || fail "the app is still installed"
shot wayland-uninstalled
eventually back || fail "the window does not have the focus back"
keys -M ctrl -k w -m ctrl
expect_exit 5

[ ! -s "$work/stderr" ] || fail "the installer wrote to standard error: $(cat "$work/stderr")"
echo "wayland-e2e: passed"
