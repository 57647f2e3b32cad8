#!/usr/bin/env bash
# The same install done the way a user would script it: cp for the files, jq for the JSON.
# Usage: install.sh <installer resources folder> <sandbox root>
set -euo pipefail
resources=$1
root=$2
home=$root/home
app=$resources/Morlune.app
status_script=morlune-status.sh
recorder=morlune-status-recorder

# Drops our (and the predecessor's) entries from every group of an event, drops groups left
# empty, and appends our own group last.
merge='def own: (.command? // "" | tostring) | test("morlune|quillhaven");
  .hooks = ((.hooks // {}) as $table
    | reduce $rows[] as $row ($table;
        .[$row[0]] = (((.[$row[0]] // []) | map(
              (.hooks // []) as $entries
              | ($entries | map(select(own | not))) as $kept
              | select($kept | length > 0) | .hooks = $kept))
          + [{hooks: [{type: "command", command: ($command + " " + $row[1])}]}])))'
rows='[["UserPromptSubmit","working"],["PreToolUse","working"],["PostToolUse","working"],
  ["Stop","done"],["Notification","needs"],["PermissionRequest","needs"],
  ["SessionStart","session-start"]]'

# The app.
mkdir -p "$root/Applications"
rm -rf "$root/Applications/Morlune.app"
cp -R "$app" "$root/Applications/"

# Claude Code.
mkdir -p "$home/.claude/hooks"
for script in "$recorder" "$status_script" morlune-usage.py; do
    cp "$app/Contents/Resources/hooks/$script" "$home/.claude/hooks/"
    chmod 755 "$home/.claude/hooks/$script"
done
settings=$home/.claude/settings.json
[ -s "$settings" ] || echo '{}' >"$settings"
jq -S --argjson rows "$rows" --arg command "~/.claude/hooks/$status_script" "$merge" \
    "$settings" >"$settings.new"
mv "$settings.new" "$settings"

# Codex, when it is there: no Notification event, the script's full path quoted for a shell.
if [ -d "$home/.codex" ]; then
    mkdir -p "$home/.codex/hooks"
    for script in "$recorder" "$status_script"; do
        cp "$app/Contents/Resources/hooks/$script" "$home/.codex/hooks/"
        chmod 755 "$home/.codex/hooks/$script"
    done
    config=$home/.codex/hooks.json
    [ -s "$config" ] || echo '{}' >"$config"
    quoted="'${home//\'/\'\\\'\'}/.codex/hooks/$status_script'"
    jq -S --argjson rows "$rows" --arg command "$quoted" \
        '($rows | map(select(.[0] != "Notification"))) as $rows | '"$merge" \
        "$config" >"$config.new"
    mv "$config.new" "$config"
fi

# Each editor found.
version=$(jq -r .version "$resources/vscode-extension/package.json")
for editor in .vscode .cursor .windsurf; do
    [ -d "$home/$editor" ] || continue
    extensions=$home/$editor/extensions
    folder=$extensions/morlune.focus-$version
    mkdir -p "$extensions"
    rm -rf "$extensions"/morlune.focus-* "$extensions"/quillhaven.focus-*
    mkdir -p "$folder"
    cp "$resources/vscode-extension/package.json" "$resources/vscode-extension/extension.js" \
        "$folder/"
    index=$extensions/extensions.json
    [ -s "$index" ] || echo '[]' >"$index"
    jq -c --arg version "$version" --arg path "$folder" --arg name "${folder##*/}" \
        'map(select((.identifier.id? // "") as $id
                    | $id != "morlune.focus" and $id != "quillhaven.focus"))
         + [{identifier: {id: "morlune.focus"}, version: $version,
             location: {"$mid": 1, path: $path, scheme: "file"}, relativeLocation: $name}]' \
        "$index" >"$index.new"
    mv "$index.new" "$index"
done
