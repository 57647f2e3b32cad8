#!/usr/bin/env bash
# Builds the installer in Release with Debian's hardening flags, a warning failing the build
# (into build-package/), and makes
# its packages, stripped, in build-package/packages: morlune-installer_<version>_<arch>.deb,
# checked with lintian, and morlune-installer-<version>-linux-<arch>.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
build=$PWD/build-package
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DMORLUNE_TESTS=OFF \
    -DMORLUNE_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" -j2 --target morlune-installer
deploy/make-packages.sh "$build" "$build/packages"
