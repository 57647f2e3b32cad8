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

# Without a home of the user's own there is no safe place for the record: a shared folder such
# as /tmp/.claude could be another user's link.
case "${HOME:-}" in /*) ;; *) exit 0 ;; esac

# Byte by byte from here on, whatever the user's locale.
LC_ALL=C
export LC_ALL

# A JSON string body cut to 4096 bytes where it stays valid: no escape or surrogate pair cut in
# two, no invalid UTF-8 (dropped), and only JSON's own escapes, else the text is kept plain.
clean() {
    body=$(head -c 4096 |
        sed -E -e 's/(^|[^\\])((\\\\)*)\\(u[0-9A-Fa-f]{0,3})?$/\1\2/' \
            -e 's/(^|[^\\])((\\\\)*)\\u[dD][89abAB][0-9A-Fa-f]{2}$/\1\2/' |
        iconv -f UTF-8 -t UTF-8 -c)
    if printf '%s' "$body" | grep -qE '^([^"\\]|\\["\\/bfnrt]|\\u[0-9A-Fa-f]{4})*$'; then
        printf '%s' "$body"
    else
        printf '%s' "$body" | tr '\\"' '__'
    fi
}

# The JSON string value of a top-level key, still escaped as JSON, so it can be written back.
field() {
    printf '%s' "$input" |
        sed -n -E 's/.*"'"$1"'"[[:space:]]*:[[:space:]]*"(([^"\\]|\\.)*)".*/\1/p' | clean
}

session=$(field session_id)
event=$(field hook_event_name)
cwd=$(field cwd)
name=$(printf '%s' "$session" | tr -c 'A-Za-z0-9._-' '_' | head -c 128)
case "$name" in
    '' | . | ..) name=unknown ;;
    .*) name="_${name#.}" ;; # a dot first would hide the record from the user
esac

dir="$HOME/.claude/morlune"
mkdir -p "$dir" || exit 0
tmp=$(mktemp "$dir/.$name.XXXXXX") || exit 0
printf '{"session_id":"%s","state":"%s","event":"%s","cwd":"%s","time":"%s"}\n' \
    "$session" "$state" "$event" "$cwd" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" >"$tmp" &&
    mv -f "$tmp" "$dir/$name.json" || rm -f "$tmp"
exit 0
