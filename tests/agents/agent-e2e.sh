#!/usr/bin/env bash
# One coding agent's own client against the status hook, offline: in a private network namespace
# whose loopback alone is up, a stand-in model server (model-server.py) answers the client's one
# prompt with a call of its shell tool and then a final answer. Into a throwaway home where only
# the agent's folder exists (with a settings file of the user's, where the agent has one), the
# installer wires the agent; the client runs the prompt non-interactively and the record its hook
# wrote must name the agent, the project folder and the session, done. Where the agent asks
# before a tool, an interactive run under tmux reaches that question and the record says the
# agent needs the user, with its message, as `morlune list` shows it. The uninstall then leaves
# the agent's configuration byte for byte as it was.
#
#   agent-e2e.sh <installer> <agent id>
#
# The clients come from the cache scripts/setup-agents.sh fills (scripts/setup.sh --agents);
# without it the test is skipped (status 77).
set -euo pipefail
installer=$1
agent=$2
here=$(cd "$(dirname "$0")" && pwd)
cache=${MORLUNE_AGENTS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morlune-test/agents}
port=8765

fail() {
    echo "FAIL ($agent): $*" >&2
    [ -s "${work:-/nonexistent}/server.log" ] && { echo "--- requests the model server saw:" >&2; cut -c1-400 "$work/server.log" >&2; }
    exit 1
}

# Into a network namespace of our own: nothing reaches beyond this machine.
if [ -z "${MORLUNE_AGENT_E2E_OFFLINE:-}" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        MORLUNE_AGENT_E2E_OFFLINE=1 exec unshare -n "$0" "$@"
    fi
    echo "SKIP: a private network namespace needs root" >&2
    exit 77
fi
ip link set lo up

client_folder=$cache/$agent
[ -f "$client_folder/.installed" ] || { echo "SKIP: $agent's client is not in $client_folder (scripts/setup.sh --agents)" >&2; exit 77; }
bin=$client_folder/node_modules/.bin

work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    tmux -L "morlune-$agent" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
home=$work/home
project=$work/project
mkdir -p "$home" "$project"
echo "A project of the test." > "$project/README.md"
python3 "$here/model-server.py" "$port" "$work/server.log" &
server=$!
for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

# What every client runs with: the throwaway home, no colour, no update check that would wait.
base_env=(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$home" USER=root LANG=C.UTF-8 TERM=xterm-256color
    NO_COLOR=1 CI=1)
prompt="Make the file morlune.txt with the shell and tell me what it said."

# Per agent: its folder, the user's configuration made before the install and compared after the
# uninstall (config_files, below the home), the file of ours the wiring writes where it is one
# (own_file), the client's environment and its non-interactive run.
own_file=""
ask_client=()
trust_question=""
case $agent in
gemini-cli)
    folder=.gemini
    config_files=(.gemini/settings.json)
    user_config() {
        cat >"$home/.gemini/settings.json" <<'JSON'
{
    "security": { "auth": { "selectedType": "gemini-api-key" } },
    "general": { "enableAutoUpdate": false, "enableAutoUpdateNotification": false },
    "privacy": { "usageStatisticsEnabled": false },
    "model": { "name": "gemini-2.5-flash" }
}
JSON
    }
    client_env=(GEMINI_API_KEY=stand-in GOOGLE_GEMINI_BASE_URL="http://127.0.0.1:$port")
    run_client=("$bin/gemini" --skip-trust --yolo -p "$prompt")
    ask_client=("$bin/gemini" --skip-trust -i "$prompt")
    ;;
qwen-code)
    folder=.qwen
    config_files=(.qwen/settings.json)
    user_config() {
        cat >"$home/.qwen/settings.json" <<'JSON'
{
  "$version": 4,
  "security": {"auth": {"selectedType": "openai"}},
  "model": {"name": "stand-in"},
  "privacy": {"usageStatisticsEnabled": false},
  "ui": {"autoModeAcknowledged": true}
}
JSON
    }
    # Node 22, from the cache, ahead of the machine's.
    client_env=(PATH="$bin:/usr/bin:/bin" OPENAI_API_KEY=stand-in OPENAI_BASE_URL="http://127.0.0.1:$port/v1"
        OPENAI_MODEL=stand-in QWEN_CODE_SUPPRESS_YOLO_WARNING=1)
    run_client=("$bin/qwen" --yolo -p "$prompt")
    ask_client=("$bin/qwen" -i "$prompt")
    ;;
opencode)
    folder=.config/opencode
    config_files=(.config/opencode/opencode.json)
    own_file=.config/opencode/plugins/morlune.js
    user_config() {
        cat >"$home/.config/opencode/opencode.json" <<JSON
{
  "\$schema": "https://opencode.ai/config.json",
  "autoupdate": false,
  "share": "disabled",
  "model": "standin/stand-in",
  "provider": {
    "standin": {
      "npm": "@ai-sdk/openai-compatible",
      "name": "Stand-in",
      "options": { "baseURL": "http://127.0.0.1:$port/v1", "apiKey": "stand-in" },
      "models": { "stand-in": { "name": "Stand-in", "tool_call": true } }
    }
  },
  "permission": { "bash": "allow" }
}
JSON
    }
    client_env=(OPENCODE_DISABLE_MODELS_FETCH=1 OPENCODE_DISABLE_AUTOUPDATE=1 OPENCODE_DISABLE_LSP_DOWNLOAD=1
        OPENCODE_DISABLE_DEFAULT_PLUGINS=1)
    run_client=("$bin/opencode" run "$prompt")
    ;;
copilot)
    folder=.copilot
    config_files=(.copilot/hooks/user.json)
    own_file=.copilot/hooks/morlune.json
    # A hook of the user's own beside ours.
    user_config() {
        mkdir -p "$home/.copilot/hooks"
        cat >"$home/.copilot/hooks/user.json" <<'JSON'
{"version": 1, "hooks": {"sessionStart": [{"type": "command", "bash": "true", "timeoutSec": 5}]}}
JSON
    }
    # Its own documented offline mode, with a model provider of one's own: no GitHub account.
    client_env=(COPILOT_OFFLINE=true COPILOT_PROVIDER_BASE_URL="http://127.0.0.1:$port/v1"
        COPILOT_PROVIDER_API_KEY=stand-in COPILOT_MODEL=stand-in)
    run_client=("$bin/copilot" --allow-all-tools --trust-folder -p "$prompt")
    ask_client=("$bin/copilot" -i "$prompt")
    # It first asks whether the project's folder is to be trusted: yes, as the user answers.
    trust_question="Do you trust the files in this folder"
    ;;
*) fail "no such agent" ;;
esac

mkdir -p "$home/$folder"
user_config
mkdir -p "$work/before"
for f in "${config_files[@]}"; do cp "$home/$f" "$work/before/$(basename "$f")"; done

installer_run() {
    "${base_env[@]}" "$installer" "$@" >"$work/installer.out" 2>&1 \
        || { cat "$work/installer.out" >&2; fail "installer $*"; }
}
installer_run install

# The record of the only session: its file below the state folder.
state_folder=$home/.claude/morlune
record() {
    local records=("$state_folder"/*.json)
    [ -f "${records[0]}" ] || return 1
    [ ${#records[@]} -eq 1 ] || fail "more than one record: ${records[*]}"
    cat "${records[0]}"
}
field() { jq -r ".$1" <<<"$2"; }

# Non-interactive: the prompt, one tool call, the answer.
(cd "$project" && "${base_env[@]}" "${client_env[@]}" timeout 180 "${run_client[@]}") </dev/null >"$work/client.out" 2>&1 || { cat "$work/client.out" >&2; fail "the client's run"; }
grep -q "morlune" "$work/client.out" || { cat "$work/client.out" >&2; fail "the client did not answer"; }
[ -f "$project/morlune.txt" ] || fail "the client ran no tool"
# opencode's plugin does not wait for the hook, which may still be at work when the client ends
# (on a busy machine, for many seconds).
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    found=$(record 2>/dev/null) && [ "$(field state "$found")" = "done" ] && break
    sleep 0.2
done
[ -n "$found" ] || { cat "$work/client.out" >&2; fail "no record"; }
[ "$(field agent "$found")" = "$agent" ] || fail "record's agent: $found"
[ "$(field cwd "$found")" = "$project" ] || fail "record's folder: $found"
[ -n "$(field session_id "$found")" ] || fail "record's session: $found"
[ "$(field state "$found")" = "done" ] || fail "record's state: $found"
echo "recorded: $found"

# Interactive: the client asks before it runs the tool, and the record says the agent needs the
# user, with the agent's own words, as `morlune list` shows them.
if [ ${#ask_client[@]} -gt 0 ]; then
    rm -f "$state_folder"/*.json "$project/morlune.txt"
    tmux_run=(tmux -L "morlune-$agent" -f /dev/null)
    (cd "$project" && "${base_env[@]}" "${client_env[@]}" "${tmux_run[@]}" new-session -d -x 160 -y 48 \
        "$(printf '%q ' "${ask_client[@]}")")
    needs=""
    deadline=$((SECONDS + 180))
    while [ $SECONDS -lt $deadline ]; do
        if [ -n "$trust_question" ] && "${tmux_run[@]}" capture-pane -p | grep -qF "$trust_question"; then
            "${tmux_run[@]}" send-keys Enter
            trust_question=""
        fi
        found=$(record 2>/dev/null) && [ "$(field state "$found")" = needs ] \
            && [ -n "$(field message "$found")" ] && needs=$found && break
        sleep 0.2
    done
    [ -n "$needs" ] || { "${tmux_run[@]}" capture-pane -p >&2 || true; fail "no record that needs the user with a message: ${found:-none}"; }
    "${tmux_run[@]}" kill-server
    [ ! -e "$project/morlune.txt" ] || fail "the tool ran without asking"
    { [ "$(field agent "$needs")" = "$agent" ] && [ "$(field cwd "$needs")" = "$project" ]; } \
        || fail "record: $needs"
    message=$(field message "$needs")
    echo "needs: $needs"
    "${base_env[@]}" "$home/Applications/Morlune.app/Contents/MacOS/morlune" list >"$work/list.out" 2>&1 \
        || { cat "$work/list.out" >&2; fail "morlune list"; }
    # The list cuts a long message to the terminal's width.
    grep -qF "${message:0:40}" "$work/list.out" || { cat "$work/list.out" >&2; fail "morlune list without the message"; }
fi

# The uninstall: the user's configuration byte for byte, nothing of ours left.
installer_run uninstall
for f in "${config_files[@]}"; do
    cmp "$work/before/$(basename "$f")" "$home/$f" || { diff "$work/before/$(basename "$f")" "$home/$f" >&2; fail "$f changed"; }
done
[ -z "$own_file" ] || [ ! -e "$home/$own_file" ] || fail "$own_file left"
echo "PASS ($agent)"
