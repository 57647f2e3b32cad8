#!/usr/bin/env bash
# The app's window on a tiling compositor (sway on its headless backend, no tray there): it
# floats at its natural size, 420 pixels wide and as tall as what it shows, instead of being
# stretched over the output; tiled by hand, it keeps that size and goes on. Its screenshots land
# in $2/tiling-*.png, to look at.
# Usage: tiling-e2e.sh <the app's program> <folder for the screenshots>
set -euo pipefail
e2e_name=tiling-e2e
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/headless-sway.sh"

app=$1
shots=$2
mkdir -p "$shots"
app_under_sway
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
geometry=$(await_window Morlune) || fail "no window appeared"
sleep 0.5
geometry=$(window_geometry Morlune)
grim -g "$geometry" "$shots/tiling-floating.png"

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
sleep 0.5
grim "$shots/tiling-tiled.png"
kill -0 "$app_pid" || fail "the app is gone after tiling"

[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"
echo "$e2e_name: passed"
