# Sourced by the tests that need a Wayland compositor: sway on its headless backend, with no
# input devices but the virtual ones its clients make (wtype). Sway refuses to run as root, so it
# runs as the unprivileged user "nobody" in a runtime folder of its own; the test's clients, root,
# reach it through WAYLAND_DISPLAY, an absolute path to its socket, and swaymsg through SWAYSOCK.
# No X server: a client that is not a native Wayland client cannot show a window here.

# Starts sway in a new runtime folder, with an output of 1280×800; stop_sway ends it.
start_sway() {
    sway_runtime=$(mktemp -d)
    chmod 755 "$sway_runtime"
    mkdir "$sway_runtime/run"
    printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$sway_runtime/config"
    chown -R 65534:65534 "$sway_runtime"
    chmod 700 "$sway_runtime/run"
    env -i PATH=/usr/bin:/bin HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime/run" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setpriv --reuid=65534 --regid=65534 --clear-groups \
        sway -c "$sway_runtime/config" >"$sway_runtime/sway.log" 2>&1 &
    sway_pid=$!
    for _ in $(seq 100); do
        SWAYSOCK=$(ls "$sway_runtime"/run/sway-ipc.*.sock 2>/dev/null || true)
        WAYLAND_DISPLAY=$(ls "$sway_runtime"/run/wayland-? 2>/dev/null || true)
        [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && break
        sleep 0.1
    done
    [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] || {
        cat "$sway_runtime/sway.log" >&2
        echo "sway did not start" >&2
        return 1
    }
    export SWAYSOCK WAYLAND_DISPLAY
    unset DISPLAY XDG_RUNTIME_DIR
}

stop_sway() {
    [ -n "${sway_pid:-}" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
    [ -n "${sway_runtime:-}" ] && rm -rf "$sway_runtime"
    sway_pid=
}

# The rectangle "x,y widthxheight" of the window titled $1 inside the compositor's decorations,
# as grim takes it; nothing when no such window is shown.
window_geometry() {
    swaymsg -t get_tree | jq -r --arg name "$1" '.. | objects |
        select(.type? == "floating_con" or .type? == "con") | select(.name == $name) |
        "\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) " +
        "\(.window_rect.width)x\(.window_rect.height)"' | head -1
}

# Whether the window titled $1 has the keyboard focus.
focused() {
    swaymsg -t get_tree |
        jq -e --arg name "$1" '.. | objects | select(.name? == $name and .focused == true)' >/dev/null
}

# Waits up to 10 s for the window titled $1 and prints its rectangle.
await_window() {
    local geometry
    for _ in $(seq 100); do
        geometry=$(window_geometry "$1")
        [ -n "$geometry" ] && echo "$geometry" && return 0
        sleep 0.1
    done
    return 1
}

# For a test of the app under sway: a work folder holding HOME, which goes with sway and the app
# of app_pid when the script exits; Qt left to find the compositor.
app_under_sway() {
    work=$(mktemp -d)
    app_pid=
    trap end_app_under_sway EXIT
    export HOME="$work/home" LANG=C.UTF-8
    unset QT_QPA_PLATFORM
    mkdir -p "$HOME"
}

end_app_under_sway() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    stop_sway
    rm -rf "$work"
}
