#!/bin/sh
# Morlune status hook. Claude Code and Codex run it as `morlune-status.sh <state>` with the hook's
# JSON on standard input; it records the session's state in ~/.claude/morlune/<session>.json for
# the menu-bar app. It must never disturb the agent: no output, always exit status 0.

exec >/dev/null 2>&1
state=$1
case "$state" in
    working | done | needs | session-start) ;;
    *) exit 0 ;;
esac

# One line of input without NULs or control characters, at most 64 KiB of it.
input=$(head -c 65536 | tr -d '\000-\010\013-\037' | tr '\n\r\t' '   ')

# The JSON string value of a top-level key, still escaped as JSON, so it can be written back as is.
field() {
    printf '%s' "$input" |
        sed -n -E 's/.*"'"$1"'"[[:space:]]*:[[:space:]]*"(([^"\\]|\\.)*)".*/\1/p' | head -c 4096
}

session=$(field session_id)
event=$(field hook_event_name)
cwd=$(field cwd)
name=$(printf '%s' "$session" | tr -c 'A-Za-z0-9._-' '_' | head -c 128)
case "$name" in '' | . | ..) name=unknown ;; esac

dir="${HOME:-/tmp}/.claude/morlune"
mkdir -p "$dir" || exit 0
tmp=$(mktemp "$dir/.$name.XXXXXX") || exit 0
printf '{"session_id":"%s","state":"%s","event":"%s","cwd":"%s","time":"%s"}\n' \
    "$session" "$state" "$event" "$cwd" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" >"$tmp" &&
    mv -f "$tmp" "$dir/$name.json" || rm -f "$tmp"
exit 0
