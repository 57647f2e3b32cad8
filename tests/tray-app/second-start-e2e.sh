#!/usr/bin/env bash
# The app where the desktop has no tray, on a virtual X server, as a user starts it: its window
# comes up with nothing on standard error, also without XDG_RUNTIME_DIR (as under su or sudo);
# Ctrl+W and then Esc hide it, and each time a second start exits with status 0 at once and the
# running app's window is shown again.
# Usage: second-start-e2e.sh <the app's program>
set -euo pipefail
e2e_name=second-start-e2e
source "$(dirname "$0")/../support/e2e.sh"

if [ -z "${MORLUNE_E2E_XVFB:-}" ]; then
    export MORLUNE_E2E_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

app=$1
work=$(mktemp -d)
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Qt's own runtime folder, for want of XDG_RUNTIME_DIR, lies in the temporary folder.
export HOME="$work/home" TMPDIR="$work/tmp" LANG=C.UTF-8
unset QT_QPA_PLATFORM XDG_RUNTIME_DIR
mkdir -p "$HOME" "$TMPDIR"

shown() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1; }
# Waits up to 10 s for `shown` to give something ($1 = yes) or nothing ($1 = no).
eventually() {
    for _ in $(seq 100); do
        if [ -n "$(shown)" ]; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
        sleep 0.1
    done
    return 1
}

"$app" 2>"$work/stderr" &
app_pid=$!
eventually yes || fail "no window appeared"

for keys in ctrl+w Escape; do
    window=$(shown)
    # With no window manager to hand the focus over, the keys go where the pointer is.
    xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window"
    xdotool key "$keys"
    eventually no || fail "$keys did not hide the window"
    status=0
    timeout 10 "$app" 2>>"$work/stderr" || status=$?
    [ "$status" -eq 0 ] || fail "the second start exited with status $status"
    eventually yes || fail "the second start did not bring the window back after $keys"
    kill -0 "$app_pid" || fail "the running app is gone"
done

[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"
echo "$e2e_name: passed"
