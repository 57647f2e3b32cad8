#!/usr/bin/env bash
# The app as a native Wayland client under sway on its headless backend (no tray there), keys
# sent with wtype: Ctrl+W and then Esc hide its window, and each time a second start exits with
# status 0 at once and the running app's window is shown again, with the keyboard focus. Nothing
# reaches standard error.
# Usage: second-start-wayland-e2e.sh <the app's program>
set -euo pipefail
e2e_name=second-start-wayland-e2e
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/headless-sway.sh"

app=$1
app_under_sway
start_sway
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

hidden() { [ -z "$(window_geometry Morlune)" ]; }

"$app" 2>"$work/stderr" &
app_pid=$!
await_window Morlune >/dev/null || fail "no window appeared"

for keys in "-M ctrl -k w -m ctrl" "-k Escape"; do
    eventually focused Morlune || fail "the window does not have the focus"
    # The pause lets the window take the keymap of wtype's new keyboard (see wayland-e2e.sh).
    # shellcheck disable=SC2086
    wtype -s 400 $keys
    eventually hidden || fail "wtype $keys did not hide the window"
    status=0
    timeout 10 "$app" 2>>"$work/stderr" || status=$?
    [ "$status" -eq 0 ] || fail "the second start exited with status $status"
    await_window Morlune >/dev/null || fail "the second start did not bring the window back"
    kill -0 "$app_pid" || fail "the running app is gone"
done
eventually focused Morlune || fail "the window brought back does not have the focus"

[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"
echo "$e2e_name: passed"
