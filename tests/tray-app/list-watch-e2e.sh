#!/usr/bin/env bash
# `morlune list --watch` in a real terminal (a tmux pane), as a user over SSH sees it: drawn in
# place on a screen of its own, redrawn as a record is added, changed and removed and as the
# terminal is resized, and on Ctrl+C the terminal as it was (main screen, cursor shown), exit
# status 0. It loads no Qt and nothing of a window system. Its screens land in
# $2/list-watch-*.txt.
# Without a terminal, --watch --json gives one JSON line at the start and one per change.
# Usage: list-watch-e2e.sh <the app's program> <folder for what it showed>
set -euo pipefail
e2e_name=list-watch-e2e
source "$(dirname "$0")/../support/e2e.sh"

app=$1
shots=$2
work=$(mktemp -d)
socket="$work/tmux"
json_pid=
mkdir -p "$shots"
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    [ -n "$json_pid" ] && kill "$json_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" LANG=C.UTF-8
unset NO_COLOR DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
folder="$HOME/.claude/morlune"
mkdir -p "$folder"

# A record as the hook writes it: beside the folder's records, then renamed in.
record() { # id state cwd prompt
    printf '{"session_id":"%s","state":"%s","cwd":"%s","agent":"codex","prompt":"%s","message":"Codex wants to run make","time":"%s"}\n' \
        "$1" "$2" "$3" "$4" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" >"$folder/.$1.tmp"
    mv "$folder/.$1.tmp" "$folder/$1.json"
}

pane() { tmux -S "$socket" capture-pane -p -t list; }
show() { tmux -S "$socket" display-message -p -t list "$1"; }
widest() { pane | wc -L; } # in cells, in a UTF-8 locale
# Waits up to 10 s for the pane to show (with `!`: no longer show) the text $1.
shows() {
    local want=yes
    if [ "$1" = "!" ]; then
        want=no
        shift
    fi
    for _ in $(seq 100); do
        if pane | grep -qF -- "$1"; then
            [ $want = yes ] && return 0
        else
            [ $want = no ] && return 0
        fi
        sleep 0.1
    done
    pane >&2
    fail "the pane $([ $want = yes ] && echo 'never showed' || echo 'still shows') \"$1\""
}

record a working /src/web-shop "Fix the login bug"
# The shell stays to show what is left on the terminal; Ctrl+C reaches the list alone.
tmux -S "$socket" new-session -d -s list -x 80 -y 12 \
    "trap '' INT; printf 'before the watch\n'; \"$app\" list --watch; echo \"exit \$?\"; exec sleep 60"
shows "Fix the login bug"
[ "$(show '#{alternate_on} #{cursor_flag}')" = "1 0" ] ||
    fail "not on a screen of its own with the cursor hidden"
pid=$(pgrep -P "$(show '#{pane_pid}')")
# Qt Core at most: it follows the other machines by Qt's processes.
if grep 'libQt6\|libX11\|libwayland\|libxcb' "/proc/$pid/maps" | grep -qv 'libQt6Core'; then
    fail "it loaded Qt's GUI or a window system's library"
fi

record b needs /src/api "Deploy it" # added
shows "Codex wants to run make"
shows "needs you · 1"
record a done /src/web-shop "Fix the login bug" # changed
shows "done · 1"
shows ! "working"
pane >"$shots/list-watch-80.txt"
rm "$folder/b.json" # removed
shows ! "needs you"

tmux -S "$socket" resize-window -t list -x 40 -y 12
for _ in $(seq 100); do
    [ "$(widest)" -le 40 ] && break
    sleep 0.1
done
shows "web-shop"
pane >"$shots/list-watch-40.txt"
[ "$(widest)" -le 40 ] || fail "lines wider than the terminal after a resize"

tmux -S "$socket" send-keys -t list C-c
shows "exit 0"
[ "$(show '#{alternate_on} #{cursor_flag}')" = "0 1" ] || fail "the terminal was not restored"
pane | grep -qF "before the watch" || fail "what was on the terminal before is gone"

# Without a terminal: JSON lines, one at the start and one per change.
"$app" list --watch --json >"$work/lines" 2>"$work/errors" &
json_pid=$!
lines() { wc -l <"$work/lines"; }
for _ in $(seq 100); do
    [ "$(lines)" -ge 1 ] && break
    sleep 0.1
done
record c needs /src/cli "Ship"
for _ in $(seq 100); do
    [ "$(lines)" -ge 2 ] && break
    sleep 0.1
done
[ "$(lines)" -eq 2 ] || fail "$(lines) JSON lines, not 2"
jq -e '.sessions | length == 2' <<<"$(tail -1 "$work/lines")" >/dev/null ||
    fail "the last line does not list both sessions"
kill -INT "$json_pid"
status=0
wait "$json_pid" || status=$?
json_pid=
[ "$status" -eq 0 ] || fail "--watch --json ended with status $status on SIGINT"
[ ! -s "$work/errors" ] || fail "standard error: $(cat "$work/errors")"
echo "list-watch-e2e: ok"
