#!/usr/bin/env bash
# Lays out an app bundle like a real one with frameworks: about 200 MB in 3,000 files, nested
# folders, a few large files, many small ones, symbolic links and an empty folder. The real
# app's Info.plist and hook scripts go in too, so that the installer treats it as the real one.
# Usage: make-big-app.sh <bundle> <real Morlune.app>
set -euo pipefail
bundle=$1
contents=$bundle/Contents
mkdir -p "$contents/MacOS" "$contents/Resources/Empty"
cp "$2/Contents/Info.plist" "$contents/Info.plist"
cp -R "$2/Contents/Resources/hooks" "$contents/Resources/"
head -c 16M /dev/urandom >"$contents/MacOS/morlune"
chmod 755 "$contents/MacOS/morlune"
for f in 1 2 3 4 5 6; do
    framework=$contents/Frameworks/Kit$f.framework
    mkdir -p "$framework/Versions/A/Resources"
    head -c 14M /dev/urandom >"$framework/Versions/A/Kit$f"
    ln -s A "$framework/Versions/Current"
    ln -s Versions/Current/Kit$f "$framework/Kit$f"
    ln -s Versions/Current/Resources "$framework/Resources"
done
# 2,960 small files of 1 to 64 KiB (about 95 MB) in 40 folders of 74.
random=$(head -c 8880 /dev/urandom | od -An -tu2 -v -w2)
n=0
for sizeSeed in $random; do
    [ $n -lt 2960 ] || break
    folder=$contents/Resources/Assets/group$((n % 40))/set$((n % 7))
    [ -d "$folder" ] || mkdir -p "$folder"
    head -c $((1024 + sizeSeed % 64512)) /dev/urandom >"$folder/asset$n.bin"
    n=$((n + 1))
done
