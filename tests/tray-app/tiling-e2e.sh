#!/usr/bin/env bash
# The app's window on tiling desktops, without a tray: sway on its headless backend, then i3 on a
# virtual X server. It floats at its natural size, 420 pixels wide and as tall as what it shows,
# instead of being stretched over the output; tiled by hand, it goes on (sway draws it whole at
# its own size, i3 lays it out over the tile). Its screenshots land in $2/tiling-*.png, to look
# at.
# Usage: tiling-e2e.sh <the app's program> <folder for the screenshots>
set -euo pipefail
e2e_name=tiling-e2e
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/headless-sway.sh"

app=$1
shots=$2
mkdir -p "$shots"
app_under_sway
xvfb_pid=
i3_pid=
end() {
    for pid in $i3_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    end_app_under_sway
}
trap end EXIT
folder="$HOME/.claude/morlune"
mkdir -p "$folder"
stamp=$(date -u +%Y-%m-%dT%H:%M:%SZ)
record() { # id state cwd prompt message
    printf '{"session_id":"%s","state":"%s","cwd":"%s","agent":"claude-code","prompt":"%s","message":"%s","time":"%s"}\n' \
        "$1" "$2" "$3" "$4" "$5" "$stamp" >"$folder/$1.json"
}
record a needs /home/ada/src/web-shop "Fix the login bug" \
    "Claude needs your permission to use Bash to run the whole integration suite against staging"
record b working /home/ada/src/a-project-with-a-rather-long-name-indeed/services/api \
    "Why is the cart total wrong when a coupon is applied twice in one order?" ""
record c done /home/ada/src/docs "Write the release notes" ""

start_sway
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$app" 2>"$work/stderr" &
app_pid=$!
await_window Morlune >/dev/null || fail "no window appeared"
# Taken where the window is at each look, until it stays put and drawn.
window_shot() { grim -g "$(window_geometry Morlune)" "$1"; }
settled_shot "$shots/tiling-floating.png" window_shot
geometry=$(window_geometry Morlune)

floating=$(swaymsg -t get_tree |
    jq -r '[.. | objects | select(.type? == "floating_con" and .name? == "Morlune")] | length')
[ "$floating" = 1 ] || fail "the window was tiled, not floated ($geometry)"
size=${geometry#* }
[ "${size%x*}" = 420 ] || fail "the window is ${size%x*} pixels wide, not 420"
height=${size#*x}
[ "$height" -ge 200 ] && [ "$height" -le 600 ] || fail "the window is $height pixels tall"

# Tiled by hand, over the whole output: it goes on, drawn whole at its own size (sway centres it
# in the tile; the screenshot shows it).
swaymsg '[title="^Morlune$"] floating disable' >/dev/null
tiled() {
    swaymsg -t get_tree |
        jq -e '.. | objects | select(.type? == "con" and .name? == "Morlune")' >/dev/null
}
eventually tiled || fail "the window was not tiled"
settled_shot "$shots/tiling-tiled.png" grim
kill -0 "$app_pid" || fail "the app is gone after tiling"
kill "$app_pid" && wait "$app_pid" || true
app_pid=
stop_sway
unset WAYLAND_DISPLAY SWAYSOCK

# The same under i3, whose IPC answers as sway's does; the window is an X11 client here.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
eventually test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$work/i3.config"
i3 -c "$work/i3.config" >"$work/i3.log" 2>&1 &
i3_pid=$!
i3_up() { i3-msg -t get_version >/dev/null 2>&1; }
eventually i3_up || fail "i3 did not start: $(cat "$work/i3.log")"
# The window titled Morlune as i3 describes it, or nothing.
i3_window() {
    i3-msg -t get_tree | jq -c '.. | objects | select(.window_properties?.title? == "Morlune")'
}
shown() { [ -n "$(i3_window)" ]; }
"$app" 2>>"$work/stderr" &
app_pid=$!
eventually shown || fail "no window appeared under i3"
xid=$(i3_window | jq -r .window)
settled_shot "$shots/tiling-i3-floating.png" import -window "$xid"
window=$(i3_window)
[ "$(jq -r .floating <<<"$window")" = auto_on ] || fail "i3 tiled the window: $window"
[ "$(jq -r .window_rect.width <<<"$window")" = 420 ] || fail "under i3 the window is $window"

i3-msg '[title="^Morlune$"] floating disable' >/dev/null
i3_tiled() { [ "$(i3_window | jq -r .floating)" = user_off ]; }
eventually i3_tiled || fail "the window was not tiled under i3"
settled_shot "$shots/tiling-i3-tiled.png" import -window root
kill -0 "$app_pid" || fail "the app is gone after tiling under i3"

[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"
echo "$e2e_name: passed"
