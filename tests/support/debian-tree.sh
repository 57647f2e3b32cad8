# Sourced by tests that need a fresh Debian 12 system: debian_tree prints the folder of a minimal
# one (debootstrap --variant=minbase), made once from the mirror this machine's apt sources name
# and kept in /var/cache/morlune-test for later runs (about 200 MB, and 110 MB of the packages apt
# downloads into the copies). Tests never change it: they work on a copy (see debian_tree_copy).

debian_tree_cache=/var/cache/morlune-test/bookworm-minbase
debian_tree_archives=/var/cache/morlune-test/archives

# The first mirror this machine's apt sources name for bookworm itself (not its updates).
bookworm_mirror() {
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            awk 'BEGIN { RS = "" }
                /(^|\n)Suites:([^\n]*[ \t])?bookworm([ \t]|\n|$)/ &&
                match($0, /URIs:[ \t]*[^ \t\n]+/) {
                    uri = substr($0, RSTART, RLENGTH); sub(/URIs:[ \t]*/, "", uri); print uri
                }' "$f"
        done
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk '$1 == "deb" {
            for (i = 2; i < NF; i++)
                if ($i ~ /:\/\//) { if ($(i + 1) == "bookworm") print $i; break }
        }'
    } | head -n 1
}

debian_tree() {
    if [ ! -x "$debian_tree_cache/usr/bin/apt-get" ]; then
        local mirror partial="$debian_tree_cache.partial"
        mirror=$(bookworm_mirror)
        [ -n "$mirror" ] || fail "no bookworm mirror in this machine's apt sources"
        rm -rf --one-file-system "$partial"
        mkdir -p "$(dirname "$debian_tree_cache")"
        echo "$e2e_name: making a Debian 12 tree in $debian_tree_cache (once)" >&2
        debootstrap --variant=minbase bookworm "$partial" "$mirror" >"$partial.log" 2>&1 ||
            fail "debootstrap failed: $(tail -n 5 "$partial.log")"
        rm -rf --one-file-system "$debian_tree_cache"
        mv "$partial" "$debian_tree_cache"
        rm -f "$partial.log"
    fi
    echo "$debian_tree_cache"
}

# debian_tree_copy <folder>: a copy of the cached tree at <folder>/root (an overlay whose changes
# go to <folder>/upper where the kernel allows one, else a plain copy), with /proc and /dev
# mounted, this machine's apt sources and settings, and no service started by a package. The
# packages apt downloads there are kept for the next copy, in /var/cache/morlune-test/archives.
# debian_tree_release <folder> takes it down again.
debian_tree_copy() {
    local lower root="$1/root"
    lower=$(debian_tree)
    mkdir -p "$1/upper" "$1/overlay-work" "$root"
    mount -t overlay overlay \
        -o "lowerdir=$lower,upperdir=$1/upper,workdir=$1/overlay-work" "$root" 2>/dev/null ||
        cp -a "$lower/." "$root/"
    mkdir -p "$debian_tree_archives/partial"
    mount --bind "$debian_tree_archives" "$root/var/cache/apt/archives"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    rm -f "$root/etc/apt/sources.list"
    cp -r /etc/apt/sources.list* /etc/apt/apt.conf.d "$root/etc/apt/" 2>/dev/null || true
    printf '#clear DPkg::Post-Invoke;\nAPT::Keep-Downloaded-Packages "true";\n' \
        >"$root/etc/apt/apt.conf.d/zz-keep-downloads"
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
}

debian_tree_release() {
    local root="$1/root"
    if mountpoint -q "$root/dev"; then umount -R "$root/dev"; fi
    if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
    if mountpoint -q "$root/var/cache/apt/archives"; then umount "$root/var/cache/apt/archives"; fi
    if mountpoint -q "$root"; then umount "$root"; fi
}
