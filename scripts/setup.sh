#!/usr/bin/env bash
# Installs from Debian's packages what the build needs and, with one or more of these, more:
#   --tests    what the tests drive (virtual screens, compositors, the packaging and Ansible tools)
#   --bench    what scripts/bench.sh compares with (implies --tests, whose build it uses)
#   --package  what scripts/package.sh makes and checks the packages with
#   --agents   the coding agents' own clients, from npm into a cache (scripts/setup-agents.sh),
#              for the tests that run them (implies --tests)
# Quick and silent when all of it is there already; apt's own progress shows otherwise.
set -euo pipefail

# The installer, its window module and its payload, and what its window needs to look right.
build=(
    g++ cmake ninja-build pkg-config
    nlohmann-json3-dev libplist-dev
    qt6-base-dev libqt6svg6 fonts-inter
)
package=(dpkg-dev lintian)
tests=(
    googletest libgtest-dev libbenchmark-dev
    fonts-noto-cjk qt6-wayland
    xvfb xauth xdotool imagemagick
    python3 python3-jsonschema python3-gi jq nodejs tmux
    desktop-file-utils libglib2.0-bin dex
    sway grim waybar wtype i3-wm
    at-spi2-core python3-pyatspi dbus dbus-daemon
    clang libclang-rt-14-dev
    "${package[@]}" debootstrap
    ansible-core ansible-lint
    openssh-server openssh-client
)
bench=(hyperfine btrfs-progs)

packages=("${build[@]}")
agents=""
for group in "$@"; do
    case $group in
    --tests) packages+=("${tests[@]}") ;;
    --agents) packages+=("${tests[@]}" iproute2) && agents=1 ;;
    --bench) packages+=("${tests[@]}" "${bench[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    *) echo "setup: unknown argument $group (--tests, --bench, --package or --agents)" >&2 && exit 2 ;;
    esac
done
# After the packages, whose npm it uses.
agents_too() { [ -z "$agents" ] || "$(dirname "$0")/setup-agents.sh"; }

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { agents_too; exit 0; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
# apt's progress goes to standard error, as the build's does, so that a script's standard output
# holds only its report.
$sudo apt-get update >&2
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
agents_too
