#!/usr/bin/env bash
# Installs everything the installer needs to build and test, from Debian's packages.
# Quick and silent when all of it is there already.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    nlohmann-json3-dev libplist-dev
    googletest libgtest-dev libbenchmark-dev
    qt6-base-dev libqt6svg6 fonts-noto-cjk fonts-inter
    attr e2fsprogs
    xvfb xauth xdotool imagemagick
    hyperfine jq btrfs-progs python3-jsonschema
    desktop-file-utils libglib2.0-bin dex
    qt6-wayland sway grim waybar wtype
    at-spi2-core python3-pyatspi dbus dbus-daemon python3
    clang libclang-rt-14-dev
    dpkg-dev lintian debootstrap
    ansible-core ansible-lint
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
