#!/usr/bin/env bash
# The packages as users and admins get them, made from the build's bundle:
#   1. the .deb passes lintian; the tarball, unpacked anywhere, starts its own bundle from its
#      launcher as a file manager opens it;
#   2. on a fresh Debian 12 tree (a copy of one kept in /var/cache/morlune-test), `apt-get
#      install ./<deb>` pulls in every library the bundle needs; an ordinary user runs
#      `morlune-installer` headless from PATH and gets the app, the hook and the menu entry; the
#      installed app and bundle keep to their sizes; `apt-get purge` takes the package out,
#      says how to take Morlune out of a home, and leaves that user's home as it was; the
#      uninstall the installed app carries then gives the home back as it was before the install.
# On 2 cores shared with other builds: about a minute with nothing cached (the tree made in under
# a minute of it, on a quiet machine), 47 s to under 3 minutes cached (the longer on a busy
# machine); most of it is apt unpacking Qt and the rest of the some 220 packages that the .deb
# and its recommendations pull in.
# Usage: package-e2e.sh <build folder>
set -euo pipefail
e2e_name=package-e2e
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/e2e.sh"
source "$here/../support/debian-tree.sh"

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'debian_tree_release "$work/tree"; rm -rf --one-file-system "$work"' EXIT

# --- 1. Making the packages; the tarball ---------------------------------------------------
"$here/../../deploy/make-packages.sh" "$build" "$work/packages" >/dev/null 2>"$work/lintian" ||
    fail "$(cat "$work/lintian")"
deb=$(echo "$work"/packages/morlune-installer_*.deb)
tarball=$(echo "$work"/packages/morlune-installer-*-linux-*.tar.gz)

unpacked="$work/unpacked here"
mkdir -p "$unpacked"
tar -xzf "$tarball" -C "$unpacked"
launcher=$(echo "$unpacked"/morlune-installer-*/"Morlune Installer.desktop")
check=$(desktop-file-validate "$launcher" 2>&1) || fail "$check"
MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT="$work/tarball-sandbox" /usr/bin/python3 - \
    "$launcher" >"$work/tarball-report" <<'PY'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
Gio.DesktopAppInfo.new_from_filename(sys.argv[1]).launch([], None)
PY
# The started installer writes its report, last the extensions step, into the same file.
for _ in $(seq 100); do
    grep -q "Editor extension" "$work/tarball-report" && break
    sleep 0.1
done
grep -qF "[ok  ] Morlune App — Installed to $work/tarball-sandbox/Applications/Morlune.app" \
    "$work/tarball-report" ||
    fail "the tarball's launcher did not install: $(cat "$work/tarball-report")"

# --- 2. apt-get install, a user's run, apt-get purge on a fresh Debian 12 -------------------
debian_tree_copy "$work/tree"
root=$work/tree/root
in_tree() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"; }
cp "$deb" "$root/tmp/"
in_tree apt-get update -qq >"$work/apt.log" 2>&1 ||
    fail "apt-get update: $(tail -n 5 "$work/apt.log")"
in_tree apt-get install -y -qq "./tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 5 "$work/apt.log")"

bundle="/opt/morlune-installer/Morlune Installer.app"
while IFS= read -r -d '' file; do
    if head -c 4 "$file" | grep -q ELF; then
        missing=$(in_tree ldd "${file#"$root"}" | grep "not found" || true)
        [ -z "$missing" ] || fail "${file#"$root"} lacks $missing"
    fi
done < <(find "$root$bundle" -type f -print0)
exec_line=$(grep '^Exec=' "$root/usr/share/applications/morlune-installer.desktop")
[ "$exec_line" = "Exec=\"$bundle/Contents/MacOS/morlune-installer\"" ] ||
    fail "the menu entry runs $exec_line"

for completion in /usr/share/bash-completion/completions/morlune-installer \
    /usr/share/zsh/vendor-completions/_morlune-installer \
    /usr/share/fish/vendor_completions.d/morlune-installer.fish; do
    [ -f "$root$completion" ] || fail "no $completion"
done
in_tree bash -c '. /usr/share/bash-completion/completions/morlune-installer &&
    complete -p morlune-installer' >/dev/null || fail "bash does not load the completion"

in_tree useradd --create-home alice
uid=$(in_tree id -u alice)
as_alice() { chroot --userspec="$uid:$uid" "$root" env -i HOME=/home/alice USER=alice \
    LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"; }
# What a home holds, without the times that any change to a folder moves.
shape_of() (
    cd "$1" || return
    find . -printf '%p %y %s %m %U\n' | sort
    find . -type f -exec md5sum {} + | sort
)
pristine=$(shape_of "$root/home/alice")
status=0
report=$(as_alice morlune-installer install 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "morlune-installer exited with $status: $report"
home=$root/home/alice
for line in "[ok  ] Morlune App — Installed to /home/alice/Applications/Morlune.app" \
    "[ok  ] Status hook — Wired into ~/.claude/settings.json"; do
    grep -qF -- "$line" <<<"$report" || fail "no \"$line\" in the report: $report"
done
[ -x "$home/Applications/Morlune.app/Contents/MacOS/morlune" ] || fail "no app installed"
grep -q morlune-status.sh "$home/.claude/settings.json" || fail "no hook in settings.json"
[ -f "$home/.local/share/applications/morlune.desktop" ] || fail "no menu entry for the app"

app_bytes=$(du -sb "$home/Applications/Morlune.app" | cut -f1)
bundle_bytes=$(du -sb "$root$bundle" | cut -f1)
# The app's two programs and the uninstaller it carries, which is the installer's own code.
[ "$app_bytes" -le $((3 * 1024 * 1024)) ] || fail "the installed app takes $app_bytes bytes"
[ "$bundle_bytes" -le $((5 * 1024 * 1024)) ] ||
    fail "the installer's bundle takes $bundle_bytes bytes"

tree_of() (
    cd "$1" || return
    find . -printf '%p %y %s %m %U %T@\n' | sort
    find . -type f -exec md5sum {} + | sort
)
before=$(tree_of "$home")
in_tree apt-get purge -y -qq morlune-installer >"$work/apt.log" 2>&1 ||
    fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
for gone in /opt/morlune-installer /usr/bin/morlune-installer \
    /usr/share/applications/morlune-installer.desktop; do
    if [ -e "$root$gone" ] || [ -L "$root$gone" ]; then fail "$gone stays after the purge"; fi
done
[ "$(tree_of "$home")" = "$before" ] || fail "the purge changed alice's home"
grep -qF "~/Applications/Morlune.app/Contents/MacOS/morlune --uninstall" "$work/apt.log" ||
    fail "the removal did not say how to take Morlune out: $(cat "$work/apt.log")"

# The package is gone; the app's own uninstall takes Morlune out of alice's home.
status=0
report=$(as_alice /home/alice/Applications/Morlune.app/Contents/MacOS/morlune --uninstall 2>&1) ||
    status=$?
[ "$status" -eq 0 ] || fail "morlune --uninstall exited with $status: $report"
grep -qF "uninstalled: App" <<<"$report" || fail "no uninstall report: $report"
[ "$(shape_of "$home")" = "$pristine" ] ||
    fail "the app's uninstall left alice's home otherwise than before the install:
$(diff <(echo "$pristine") <(shape_of "$home") || true)"

echo "package-e2e: passed (app $app_bytes bytes, installer bundle $bundle_bytes bytes)"
