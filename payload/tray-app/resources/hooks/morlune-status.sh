#!/bin/sh
# Morlune status hook. The coding agents run it as `morlune-status.sh <state> [<agent>]` with the
# hook's JSON on standard input (Claude Code and Codex name no agent); the recorder beside it
# records the session's state in ~/.claude/morlune/<session>.json for the menu-bar app. It must never disturb the agent: no
# output, always exit status 0, and all of its input read.

exec >/dev/null 2>&1
# Should the recorder be missing, fail to start or end any other way than in success (a signal
# included), the input is still read to its end, so the agent never sees a broken pipe, and the
# hook still succeeds.
trap 'cat; exit 0' EXIT
# Only beside this script, never through PATH or the working folder, which is the agent's project.
case "$0" in
    */*) recorder="${0%/*}/morlune-status-recorder" ;;
    *) exit 0 ;;
esac
if [ -f "$recorder" ] && [ -x "$recorder" ]; then
    # Waited for, not exec'd: the agent sees this shell's status, never the recorder's.
    "$recorder" "$@" && { trap - EXIT; exit 0; }
fi
