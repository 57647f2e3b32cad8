#!/usr/bin/env bash
# Compares the installer with what a user would do instead, side by side in one run, and prints
# one Markdown table of ratios. Release build in build-bench; nothing here is a test.
#   BENCH_ROUNDS  interleaved rounds per comparison (default 5)
#   BENCH_RUNS    runs of each command per round (default 3)
#   BENCH_ROWS    the comparisons to run, by number, e.g. "1 2" (default every one; 4 takes 5
#                 with it)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench

rounds=${BENCH_ROUNDS:-5}
runs=${BENCH_RUNS:-3}
build=$PWD/build-bench
wanted=" ${BENCH_ROWS:-1 2 3 4 5 6 7 8 9} "
# True when comparison $1 is among those asked for.
wants() { [[ $wanted == *" $1 "* ]]; }
targets=(morlune-installer)
wants 3 && targets+=(quit-bench)
wants 4 && targets+=(bare-start peak-rss bare-qt-window)
wants 6 && targets+=(hook-run-bench)
wants 7 && targets+=(morlune radar-bench radar-rows-bench)
wants 8 && targets+=(morlune)
wants 9 && targets+=(morlune radar-bench)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null
bundle="$build/Morlune Installer.app"
installer="$bundle/Contents/MacOS/morlune-installer"
resources="$bundle/Contents/Resources"
work=$build/runs
rm -rf "$work"
mkdir -p "$work"
rows=()

# Median, lowest and highest of the numbers on standard input, one a line.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.4g %.4g %.4g\n", m, v[1], v[NR] }'
}

# Runs two commands in `rounds` rounds of hyperfine, taking turns at going first, and prints
# "<median A ms> <median B ms> <median A/B> <lowest A/B> <highest A/B>" over the rounds. The
# commands are started directly, with no shell in between (whose start-up hyperfine would
# subtract as a guess, leaving a program that only starts at 0 ms): set variables with `env`;
# `prepare` runs in bash.
compare() {
    local a=$1 b=$2 prepare=$3 round ratios="" timesA="" timesB=""
    for round in $(seq "$rounds"); do
        local out=$work/round.json first=$a second=$b
        if [ $((round % 2)) -eq 0 ]; then first=$b second=$a; fi
        hyperfine --shell none --style none --runs "$runs" --warmup 1 \
            --prepare "bash -c $(printf %q "$prepare")" \
            --export-json "$out" "$first" "$second" >/dev/null 2>&1
        local medianA medianB
        medianA=$(jq --arg c "$a" '.results[] | select(.command == $c) | .median' "$out")
        medianB=$(jq --arg c "$b" '.results[] | select(.command == $c) | .median' "$out")
        timesA+="$medianA"$'\n'
        timesB+="$medianB"$'\n'
        ratios+=$(awk -v x="$medianA" -v y="$medianB" 'BEGIN { print x / y }')$'\n'
    done
    local ms
    ms() { printf '%s' "$1" | grep . | spread | awk '{ printf "%.1f", $1 * 1000 }'; }
    echo "$(ms "$timesA") $(ms "$timesB") $(printf '%s' "$ratios" | grep . | spread)"
}

# The ratio of each line's two numbers (tab-separated), as spread prints them.
ratios() { awk -F'\t' '{ print $1 / $2 }' | spread; }

# "1.23× (1.10–1.31)": a ratio with its spread over the rounds; "1.4 ms (1.3–1.6)" and
# "6.1 MB (6.0–6.2)" the same for a time and a size.
ratioCell() { printf '%.2f× (%.2f–%.2f)' "$1" "$2" "$3"; }
msCell() { printf '%.1f ms (%.1f–%.1f)' "$1" "$2" "$3"; }
mbCell() { printf '%.1f MB (%.1f–%.1f)' "$1" "$2" "$3"; }

# An installer bundle like the real one, carrying `app` instead of the real Morlune.app.
installerCarrying() {
    local app=$1 at=$2
    mkdir -p "$at/Contents/MacOS" "$at/Contents/Resources"
    cp "$installer" "$at/Contents/MacOS/"
    cp -R "$resources/vscode-extension" "$at/Contents/Resources/"
    cp -a "$app" "$at/Contents/Resources/Morlune.app"
}

# --- 1. A big app against cp -a -------------------------------------------------------------
if wants 1; then
bench/make-big-app.sh "$work/big/Morlune.app" "$resources/Morlune.app"
installerCarrying "$work/big/Morlune.app" "$work/big/Installer.app"
big=$work/big
read -r ours theirs ratio low high < <(compare \
    "env MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$big/sandbox $big/Installer.app/Contents/MacOS/morlune-installer" \
    "cp -a $big/Morlune.app $big/copy" \
    "rm -rf $big/sandbox $big/copy")
rows+=("| 1. Big app (200 MB, 3,000 files), headless install vs \`cp -a\` | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 1.0× |")

# The same on a file system that shares blocks, when one can be mounted here.
reflinkRow="| 1b. Big app on btrfs (blocks shared) vs \`cp -a --reflink=never\` |"
image=$work/btrfs.img
mounted=$work/btrfs
if command -v mkfs.btrfs >/dev/null && truncate -s 2G "$image" && mkfs.btrfs -q "$image" \
    >/dev/null 2>&1 && mkdir -p "$mounted" && mount -o loop "$image" "$mounted" 2>/dev/null; then
    trap 'umount "$mounted" 2>/dev/null || true' EXIT
    cp -a "$big/Morlune.app" "$mounted/Morlune.app"
    installerCarrying "$mounted/Morlune.app" "$mounted/Installer.app"
    read -r ours theirs ratio low high < <(compare \
        "env MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$mounted/sandbox $mounted/Installer.app/Contents/MacOS/morlune-installer" \
        "cp -a --reflink=never $mounted/Morlune.app $mounted/copy" \
        "rm -rf $mounted/sandbox $mounted/copy; sync")
    rows+=("$reflinkRow $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 1.0× |")
    umount "$mounted"
    trap - EXIT
else
    rows+=("$reflinkRow n/a | n/a | n/a (no btrfs tools or loop mount here) | ≤ 1.0× |")
fi
rm -rf "$image" "$big"
fi

# --- 2. The real payload against a shell and jq script --------------------------------------
if wants 2; then
# A home with settings of the user's own, Codex, and one editor with another extension.
smallFixture() {
    local home=$1/home
    rm -rf "$1"
    mkdir -p "$home/.claude" "$home/.codex" "$home/.vscode/extensions/other.tool-1.0"
    cat >"$home/.claude/settings.json" <<'JSON'
{"model": "opus", "permissions": {"allow": ["Bash(ls:*)"]},
 "hooks": {"Stop": [{"hooks": [{"type": "command", "command": "say done"}]}]}}
JSON
    cat >"$home/.vscode/extensions/extensions.json" <<'JSON'
[{"identifier":{"id":"other.tool"},"version":"1.0","relativeLocation":"other.tool-1.0"}]
JSON
}
declare -f smallFixture >"$work/fixture.sh"
small=$work/small
wrote() {
    for f in .claude/settings.json .codex/hooks.json .vscode/extensions/extensions.json; do
        echo "== $f"
        jq -S . "$small/home/$f"
    done
}
smallFixture "$small"
MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$small "$installer" >/dev/null
wrote >"$work/ours.json"
smallFixture "$small"
bench/peer/install.sh "$resources" "$small"
wrote >"$work/theirs.json"
if ! diff -u "$work/theirs.json" "$work/ours.json" >&2; then
    echo "bench: the installer and bench/peer/install.sh wrote different JSON" >&2
    exit 1
fi
read -r ours theirs ratio low high < <(compare \
    "env MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$small '$installer'" \
    "bench/peer/install.sh '$resources' $small" \
    ". $work/fixture.sh; smallFixture $small")
rows+=("| 2. Small install (real payload, settings, Codex, one editor) vs shell + \`jq\` | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 0.05× (20× faster) |")
fi

# --- 3. Quitting a running app ---------------------------------------------------------------
if wants 3; then
"$build/bench/quit-bench" --benchmark_format=json --benchmark_repetitions="$rounds" \
    --benchmark_enable_random_interleaving=true >"$work/quit.json" 2>/dev/null
quitTimes() {
    jq --arg n "quit/$1/30/iterations:20/manual_time" '.benchmarks[]
        | select(.run_name == $n and .run_type == "iteration") | .real_time' "$work/quit.json"
}
read -r pidfd pidfdLow pidfdHigh < <(quitTimes pidfd | spread)
read -r polling pollingLow pollingHigh < <(quitTimes polling | spread)
read -r ratio low high < <(paste <(quitTimes pidfd) <(quitTimes polling) | ratios)
rows+=("| 3. Moving on after a quitting app exits (30 ms after SIGTERM): pidfd vs a check every 0.1 s | $(msCell "$pidfd" "$pidfdLow" "$pidfdHigh") | $(msCell "$polling" "$pollingLow" "$pollingHigh") | $(ratioCell "$ratio" "$low" "$high") | ≤ 10 ms |")
fi

# --- 4. Start-up ---------------------------------------------------------------------------
upToDate=$work/uptodate
MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$upToDate "$installer" >/dev/null
if wants 4; then
read -r ours theirs ratio low high < <(compare \
    "env MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$upToDate '$installer'" \
    "$build/bench/bare-start" ":")
rows+=("| 4. Headless run into an up-to-date sandbox vs a C++ program that only starts | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | — |")

peakKib() { "$build/bench/peak-rss" "$@" 2>&1 >/dev/null | awk '/^peak-rss-kib/ { print $2 }'; }
for round in $(seq "$rounds"); do
    printf '%s\t%s\n' "$(MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$upToDate peakKib "$installer")" \
        "$(peakKib "$build/bench/bare-start")"
done >"$work/rss.txt"
mb() { cut -f"$1" "$work/rss.txt" | awk '{ print $1 / 1024 }' | spread; }
read -r ratio low high < <(ratios <"$work/rss.txt")
rows+=("| 4. Headless peak RSS vs the bare program | $(mbCell $(mb 1)) | $(mbCell $(mb 2)) | $(ratioCell "$ratio" "$low" "$high") | ≤ 12 MB |")

qtLoaded=$(MORLUNE_INSTALL_HEADLESS=1 MORLUNE_INSTALL_ROOT=$upToDate LD_DEBUG=libs "$installer" \
    2>&1 >/dev/null | grep -o 'libQt6[A-Za-z]*\.so[.0-9]*' | sort -u | tr '\n' ' ' || true)
rows+=("| 4. Qt libraries loaded by a headless run | ${qtLoaded:-none} | — | — | none |")

# The window's rows, once this build has a window.
if MORLUNE_INSTALL_DUMPLAYOUT=1 QT_QPA_PLATFORM=offscreen "$installer" >/dev/null 2>&1; then
    read -r ours theirs ratio low high < <(compare \
        "env MORLUNE_INSTALL_DUMPLAYOUT=1 QT_QPA_PLATFORM=offscreen '$installer'" \
        "env QT_QPA_PLATFORM=offscreen $build/bench/bare-qt-window" ":")
    rows+=("| 4b. Layout report vs a bare Qt window laid out offscreen | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 1.5× |")

    # Milliseconds from the start of a program to its window being shown on the virtual screen.
    cat >"$work/first-frame.sh" <<'SH'
firstFrame() {
    local start pid
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    echo $((($(date +%s%N) - start) / 1000000))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
for round in $(seq "$1"); do
    echo "ours $(MORLUNE_INSTALL_ROOT="$2" firstFrame "$3")"
    echo "theirs $(firstFrame "$4" show)"
done
SH
    xvfb-run -a bash "$work/first-frame.sh" "$((rounds * runs))" "$work/window" "$installer" \
        "$build/bench/bare-qt-window" >"$work/first-frame.txt"
    frames() { awk -v who="$1" '$1 == who { print $2 }' "$work/first-frame.txt"; }
    read -r ours oursLow oursHigh < <(frames ours | spread)
    read -r theirs theirsLow theirsHigh < <(frames theirs | spread)
    read -r ratio low high < <(paste <(frames ours) <(frames theirs) | ratios)
    rows+=("| 5. Window shown on a virtual X server vs the bare Qt window | $(msCell "$ours" "$oursLow" "$oursHigh") | $(msCell "$theirs" "$theirsLow" "$theirsHigh") | $(ratioCell "$ratio" "$low" "$high") | ≤ 1.5× |")
else
    rows+=("| 4b. Layout report vs a bare Qt window laid out offscreen | n/a | n/a | n/a (no window in this build) | ≤ 1.5× |")
    rows+=("| 5. Window shown on a virtual X server vs the bare Qt window | n/a | n/a | n/a (no window in this build) | ≤ 1.5× |")
fi

fi

# --- 6. The status hook, run by the agent on every prompt and tool call --------------------------
# An input of exactly $1 bytes as Claude Code sends it: a PreToolUse for a Write, or with $2 =
# prompt a UserPromptSubmit whose prompt fills it.
hookInput() {
    local front back content="" line
    front='{"session_id":"4f2a9c1e-77b0-4c51-9d1e-2b8f6a0c3d11","transcript_path":"/home/ada/.claude/projects/-home-ada-web-shop/4f2a9c1e-77b0-4c51-9d1e-2b8f6a0c3d11.jsonl","cwd":"/home/ada/web-shop","permission_mode":"default",'
    if [ "${2:-}" = prompt ]; then
        front+='"hook_event_name":"UserPromptSubmit","prompt":"Why is the cart total wrong?\n'
        back='"}'
    else
        front+='"hook_event_name":"PreToolUse","tool_name":"Write","tool_input":{"file_path":"/home/ada/web-shop/src/cart.ts","content":"'
        back='"}}'
    fi
    line='export const total = items.reduce((sum, item) => sum + item.price, 0); '
    while [ ${#content} -lt "$1" ]; do content+=$line; done
    printf '%s%s%s' "$front" "${content:0:$(($1 - ${#front} - ${#back}))}" "$back"
}
if wants 6; then
# A run takes a few milliseconds, too little for a shell in between: hook-run-bench starts both
# directly, and takes more runs per round to keep the medians steady.
hook=$upToDate/home/.claude/hooks/morlune-status.sh
for size in 1024 65536; do
    hookInput "$size" >"$work/event-$size.json"
    read -r ours theirs ratio low high < <("$build/bench/hook-run-bench" "$rounds" \
        $((runs * 20)) "$work/event-$size.json" "$upToDate/home" "$hook" working)
    rows+=("| 6. Status hook per event, $((size / 1024)) KiB PreToolUse input, vs \`sh -c true\` | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 3× |")
done
# A prompt of 64 KiB (and the fields around it): the recorder keeps its first line.
hookInput $((65536 + 400)) prompt >"$work/prompt.json"
read -r ours theirs ratio low high < <("$build/bench/hook-run-bench" "$rounds" \
    $((runs * 20)) "$work/prompt.json" "$upToDate/home" "$hook" working)
rows+=("| 6. Status hook per event, UserPromptSubmit with a 64 KiB prompt, vs \`sh -c true\` | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 3× |")
# The other agents, each with an input of its own and named on the command line.
for run in "Gemini CLI:gemini-cli:needs:gemini-notification" \
    "Copilot:copilot:needs:copilot-notification" "Qwen Code:qwen-code:needs:qwen-notification" \
    "opencode:opencode:needs:opencode-permission-asked"; do
    IFS=: read -r name agent state input <<<"$run"
    read -r ours theirs ratio low high < <("$build/bench/hook-run-bench" "$rounds" \
        $((runs * 20)) "tests/corpus/hook-input/$input.json" "$upToDate/home" "$hook" "$state" \
        "$agent")
    rows+=("| 6. Status hook per event, $name's \`$input\`, vs \`sh -c true\` | $ours ms | $theirs ms | $(ratioCell "$ratio" "$low" "$high") | ≤ 3× |")
done

fi

# --- 7. The app the installer carries -----------------------------------------------------------
if wants 7; then
    while IFS= read -r row; do rows+=("$row"); done < <(bench/radar.sh "$build" "$work")
fi

# --- 8. `morlune list`, in a terminal ------------------------------------------------------------
if wants 8; then
    while IFS= read -r row; do rows+=("$row"); done < <(bench/list.sh "$build" "$work" "$rounds" \
        "$runs")
fi

# --- 9. Following other machines over ssh --------------------------------------------------------
if wants 9; then
    while IFS= read -r row; do rows+=("$row"); done < <(bench/hosts.sh "$build" "$work")
fi

# Every row names the commit and machine it was measured on, so that rows measured on their own
# (BENCH_ROWS) can stand in one table with the others.
machine="$(nproc) cores of $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo \
    | sed 's/([^)]*)//g; s/ CPU.*//; s/ [0-9]*-Core Processor//; s/  */ /g')"
measured="\`$(git rev-parse --short HEAD)\`, $(date -u +%Y-%m-%d), $machine"
echo "Benchmark of $(git rev-parse --short HEAD), $(date -u +%Y-%m-%d), $machine, Linux" \
    "$(uname -r), median of $rounds interleaved rounds of $runs runs (lowest–highest in brackets)"
echo
echo "| Comparison | Installer | What a user would do | Installer ÷ other | Goal | Measured |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]/%/ $measured |}"
