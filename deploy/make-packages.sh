#!/usr/bin/env bash
# make-packages.sh <build folder> <output folder>: makes the .deb and the tarball from the bundle
# that the build folder holds, checks the .deb with lintian (no error or warning but those
# overridden, each with its reason, in deploy/debian/lintian-overrides; its notes shown) and
# prints what it made.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
deb=$(echo "$out"/morlune-installer_*.deb)
# Run as root, lintian says so; that note is not about the package.
status=0
findings=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || status=$?
grep -v "running with root privileges" <<<"$findings" >&2 || true
if [ "$status" -ne 0 ]; then
    echo "make-packages: lintian finds fault with $deb" >&2
    exit 1
fi
ls -l "$out"
