#!/usr/bin/env bash
# The app in a StatusNotifierItem tray: waybar, whose tray module is the StatusNotifierWatcher
# and the host, on sway's headless backend, with a private session bus. The app registers its
# item with the watcher; its icon goes as pixmaps; its menu, read over com.canonical.dbusmenu as
# the host reads it, lists the sessions of a prepared state folder; clicking "Start at login"
# through it writes the autostart entry. A screenshot of the bar goes beside the window's.
# Usage: tray-sni-e2e.sh <installer> <the app's program in the installer bundle> [screenshots]
set -euo pipefail
e2e_name=tray-sni-e2e
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/headless-sway.sh"
on_private_bus "$@"

installer=$1
program=$2
shots=${3:-}
work=$(mktemp -d)
app_pid=
waybar_pid=
cleanup() {
    for pid in $app_pid $waybar_pid; do kill "$pid" 2>/dev/null || true; done
    stop_sway
    rm -rf "$work"
}
trap cleanup EXIT
# Calls a D-Bus method on the session bus: destination, object, method, arguments.
call() {
    gdbus call --session --dest "$1" --object-path "$2" --method "$3" "${@:4}"
}
property() {
    call "$1" "$2" org.freedesktop.DBus.Properties.Get "$3" "$4"
}

# The menu entry that "Start at login" copies, and two sessions recorded by the hook.
export LANG=C.UTF-8 MORLUNE_INSTALL_ROOT="$work/sandbox"
MORLUNE_INSTALL_HEADLESS=1 "$installer" >/dev/null
unset MORLUNE_INSTALL_ROOT
home="$work/sandbox/home"
mkdir -p "$home/.claude/morlune" "$work/run"
chmod 700 "$work/run"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
printf '{"session_id":"s1","cwd":"/src/web-shop","state":"needs","time":"%s"}' "$now" \
    >"$home/.claude/morlune/s1.json"
printf '{"session_id":"s2","cwd":"/src/api-server","state":"working","time":"%s"}' "$now" \
    >"$home/.claude/morlune/s2.json"

start_sway
printf '{"height": 30, "modules-right": ["tray"], "tray": {"icon-size": 22}}' >"$work/bar.json"
: >"$work/bar.css"
# GTK finds the compositor only by a socket's name in its runtime folder.
XDG_RUNTIME_DIR="$sway_runtime/run" WAYLAND_DISPLAY=$(basename "$WAYLAND_DISPLAY") \
    waybar -c "$work/bar.json" -s "$work/bar.css" >"$work/waybar.log" 2>&1 &
waybar_pid=$!
watcher=(org.kde.StatusNotifierWatcher /StatusNotifierWatcher org.kde.StatusNotifierWatcher)
host_registered() {
    property "${watcher[@]::2}" "${watcher[2]}" IsStatusNotifierHostRegistered 2>/dev/null |
        grep -q true
}
eventually host_registered || fail "waybar serves no StatusNotifierWatcher: $(cat "$work/waybar.log")"

HOME="$home" XDG_RUNTIME_DIR="$work/run" XDG_SESSION_TYPE=wayland "$program" 2>"$work/app.log" &
app_pid=$!
items() {
    property "${watcher[@]::2}" "${watcher[2]}" RegisteredStatusNotifierItems |
        grep -o "'[^']*'" | tr -d "'"
}
registered() { [ -n "$(items)" ]; }
eventually registered || fail "no item registered with the watcher: $(cat "$work/app.log")"
item=$(items | head -1)
service=${item%%/*}
path=/${item#*/}
[ "$path" != "/$item" ] || path=/StatusNotifierItem

pixmaps=$(property "$service" "$path" org.kde.StatusNotifierItem IconPixmap)
grep -q "[1-9][0-9]*, [1-9][0-9]*, \[byte" <<<"$pixmaps" || fail "no icon pixmaps: $pixmaps"
menu=$(property "$service" "$path" org.kde.StatusNotifierItem Menu | grep -o "'[^']*'" | tr -d "'")
layout=$(call "$service" "$menu" com.canonical.dbusmenu.GetLayout 0 "int32 -1" "['label']")
for label in "web-shop · session s1 — needs you" "api-server · session s2 — working" \
    "Start at login"; do
    grep -q "$label" <<<"$layout" || fail "the menu lacks \"$label\": $layout"
done

# "Start at login", clicked through the host.
id=$(grep -oP "\(\d+, \{[^}]*'label': <'Start at login'>" <<<"$layout" | grep -oP '^\(\K\d+')
call "$service" "$menu" com.canonical.dbusmenu.Event "$id" clicked "<0>" 0 >/dev/null
autostart="$home/.config/autostart/morlune.desktop"
eventually test -e "$autostart" || fail "clicking \"Start at login\" wrote no autostart entry"
grep -q "X-GNOME-Autostart-enabled=true" "$autostart" || fail "$(cat "$autostart")"

if [ -n "$shots" ]; then
    mkdir -p "$shots"
    settled_shot "$shots/tray-sni.png" grim -g "1180,0 100x30"
fi
echo "tray-sni-e2e: passed"
