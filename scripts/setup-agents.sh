#!/usr/bin/env bash
# Installs the coding agents' own command-line clients from npm into a cache, for the tests that
# run each of them against the status hook (tests/agents). Versions are pinned; an agent already
# in the cache at its version is not installed again. Qwen Code needs Node 22, which npm serves as
# the `node` package; it stays inside the cache.
#   MORLUNE_AGENTS_CACHE  the cache (default ~/.cache/morlune-test/agents)
set -euo pipefail

cache=${MORLUNE_AGENTS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morlune-test/agents}
# folder in the cache, then the packages that go into it
clients=(
    "gemini-cli @google/gemini-cli@0.72.0"
    "qwen-code @qwen-code/qwen-code@0.24.4 node@22.23.3"
    "opencode opencode-ai@1.19.5"
    "copilot @github/copilot@1.0.102"
)

command -v npm >/dev/null || { echo "setup-agents: npm is missing (it comes with Node.js)" >&2 && exit 2; }
mkdir -p "$cache"
for client in "${clients[@]}"; do
    read -r folder packages <<<"$client"
    stamp="$cache/$folder/.installed"
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$packages" ] && continue
    echo "setup-agents: installing $packages into $cache/$folder" >&2
    rm -rf "$cache/$folder.new"
    mkdir -p "$cache/$folder.new"
    # shellcheck disable=SC2086 # the packages are words
    npm install --prefix "$cache/$folder.new" --no-audit --no-fund --loglevel=error $packages >&2
    echo "$packages" >"$cache/$folder.new/.installed"
    rm -rf "${cache:?}/$folder"
    mv "$cache/$folder.new" "$cache/$folder"
done
