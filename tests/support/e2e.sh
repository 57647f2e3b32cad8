# Sourced by the end-to-end test scripts. The script sets e2e_name before it sources this file,
# and installer_pid while the program under test runs.

# Runs the calling script again on a private session bus of its own (dbus-run-session), once.
on_private_bus() {
    if [ -z "${MORLUNE_E2E_BUS:-}" ]; then
        export MORLUNE_E2E_BUS=1
        exec dbus-run-session -- "$0" "$@"
    fi
}

fail() {
    echo "$e2e_name: $*" >&2
    exit 1
}

# Runs `$@` until it succeeds, for up to 10 s; fails (status 1) when it never did.
eventually() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for the file $1 to appear; fails with $2, if given, else by naming the file.
wait_for() {
    for _ in $(seq 100); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    fail "${2:-$1 did not appear}"
}

# Waits up to 10 s for what is at $1 to go; fails with $2, if given, else by naming it.
wait_gone() {
    for _ in $(seq 100); do
        [ -e "$1" ] || return 0
        sleep 0.1
    done
    fail "${2:-$1 is still there}"
}

# Takes a picture with `$2... <file>` until two in a row are the same, so that it shows what was
# drawn once the drawing has settled, and keeps it as $1; fails after 10 s of change.
settled_shot() {
    local out=$1 previous="${1%.*}.before.${1##*.}"
    shift
    "$@" "$previous"
    for _ in $(seq 100); do
        "$@" "$out"
        cmp -s "$out" "$previous" && rm "$previous" && return 0
        mv "$out" "$previous"
        sleep 0.1
    done
    fail "the picture $out did not settle"
}

# Waits up to $1 seconds for the program of installer_pid to exit, and checks its status is 0.
expect_exit() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$installer_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$installer_pid" 2>/dev/null && fail "still running after $1 s"
    local status=0
    wait "$installer_pid" || status=$?
    installer_pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}
