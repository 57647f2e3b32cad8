#!/usr/bin/env bash
# The rows of `morlune list`: start to exit over 10 and 1,000 records against `ls -l` of the
# same folder, the reaction of `--watch` to a record renamed in, and what `--watch` costs while
# nothing changes. Prints Markdown table rows.
#   bench/list.sh <build folder> <work folder> <rounds> <runs>
#   LIST_SECONDS  how long the idle run lasts (default 60)
set -euo pipefail
build=$1
work=$2/list
rounds=$3
runs=$4
seconds=${LIST_SECONDS:-60}
app="$build/Morlune Installer.app/Contents/Resources/Morlune.app/Contents/MacOS/morlune"
rm -rf "$work"
mkdir -p "$work"

# <home> <count>: records as the hook writes them, of every state, with agent, prompt and message.
records() {
    python3 - "$1/.claude/morlune" "$2" <<'PY'
import json, os, sys, time
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
states = ["working", "needs", "session-start", "done"]
for i in range(count):
    record = {"session_id": f"s{i}", "state": states[i % 4], "event": "Stop",
              "agent": "claude-code", "cwd": f"/home/ada/src/project-{i % 40}",
              "prompt": "Why is the cart total wrong when a coupon is applied?",
              "message": "Claude needs your permission to use Bash", "time": stamp}
    with open(os.path.join(folder, f"s{i}.json"), "w") as f:
        f.write(json.dumps(record))
PY
}

# Median of the numbers on standard input, one a line, in milliseconds from seconds.
medianMs() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m * 1000 }'
}

# --- Start to exit, beside ls -l of the folder, in interleaved rounds ----------------------------
for count in 10 1000; do
    home=$work/home-$count
    records "$home" "$count"
    ours="" theirs=""
    for round in $(seq "$rounds"); do
        hyperfine -N --style none --runs "$runs" --warmup 1 --export-json "$work/round.json" \
            "env HOME=$home COLUMNS=100 '$app' list" "ls -l $home/.claude/morlune" >/dev/null 2>&1
        ours+=$(jq '.results[0].median' "$work/round.json")$'\n'
        theirs+=$(jq '.results[1].median' "$work/round.json")$'\n'
    done
    a=$(printf '%s' "$ours" | medianMs)
    b=$(printf '%s' "$theirs" | medianMs)
    echo "| 8. \`morlune list\`, start to exit, $([ "$count" = 1000 ] && echo 1,000 || echo "$count") records vs \`ls -l\` of the folder | $a ms | $b ms | $(awk -v x="$a" -v y="$b" 'BEGIN { printf "%.2f×", x / y }') | $([ "$count" = 10 ] && echo '—' || echo 'well under 50 ms') |"
done

# --- --watch: a record renamed in, told on standard output -------------------------------------
home=$work/home-watch
records "$home" 1000
reaction=$(HOME=$home python3 - "$app" 20 <<'PY'
import json, os, subprocess, sys, time
app, times = sys.argv[1], int(sys.argv[2])
folder = os.path.join(os.environ["HOME"], ".claude", "morlune")
watch = subprocess.Popen([app, "list", "--watch", "--json"], stdout=subprocess.PIPE)
watch.stdout.readline()
for i in range(times):
    time.sleep(0.3)
    stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
    hidden = os.path.join(folder, f".new{i}.tmp")
    with open(hidden, "w") as f:
        f.write(json.dumps({"session_id": f"new{i}", "state": "needs", "cwd": "/home/ada/src/x",
                            "time": stamp}))
    start = time.monotonic()
    os.rename(hidden, os.path.join(folder, f"new{i}.json"))
    while f'"new{i}"' not in watch.stdout.readline().decode():
        pass
    print((time.monotonic() - start) * 1000)
watch.terminate()
watch.wait()
PY
)
median=$(echo "$reaction" | sort -g | awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] }')
worst=$(echo "$reaction" | sort -g | tail -1 | awk '{ printf "%.0f", $1 }')
echo "| 8. \`morlune list --watch --json\` reaction to a record renamed in among 1,000 (median, worst of 20) | $median ms, $worst ms | — | — | ≤ 100 ms |"

# --- --watch while nothing changes: CPU ticks over the run ----------------------------------------
home=$work/home-idle
records "$home" 50
HOME=$home "$app" list --watch >"$work/idle.txt" &
pid=$!
sleep 5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "| 8. \`morlune list --watch\` idle for ${seconds} s with 50 sessions: CPU ticks | $((after - before)) ticks | — | — | 0 ticks |"
rm -rf "$work"
