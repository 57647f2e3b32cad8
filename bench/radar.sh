#!/usr/bin/env bash
# The app's rows of the benchmark table: idle cost, reaction, memory, churn and start-up of the
# app the installer carries, against the goals it is held to. Prints Markdown table rows.
#   bench/radar.sh <build folder> <work folder>
#   RADAR_SECONDS  how long the idle and churn runs last (default 60)
set -euo pipefail
build=$1
work=$2/radar
seconds=${RADAR_SECONDS:-60}
app="$build/Morlune Installer.app/Contents/Resources/Morlune.app/Contents/MacOS/morlune"
bench=$build/bench/radar-bench
rm -rf "$work"
mkdir -p "$work"

# <home> <count> [<bytes>]: records as the hook writes them, padded to <bytes> when given.
records() {
    python3 - "$1/.claude/morlune" "$2" "${3:-0}" <<'PY'
import json, os, sys, time
folder, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
for i in range(count):
    record = {"session_id": f"s{i}", "state": "done", "event": "Stop",
              "cwd": f"/home/ada/src/p{i}", "time": stamp}
    text = json.dumps(record)
    if size:
        record["pad"] = "x" * (size - len(text) - 12)
        text = json.dumps(record)
    with open(os.path.join(folder, f"s{i}.json"), "w") as f:
        f.write(text)
PY
}

# Runs the app on a virtual X server (no tray there: it opens its window) with <home>, and
# prints "up <ms>" once its window is shown, then what <probe> measures:
#   idle <seconds>  "ticks <CPU ticks> wakeups <times its threads were woken up>" over <seconds>
#   peak            "peak <KiB>", its peak resident memory 3 s after its window is up
#   none            nothing more
cat >"$work/probe.sh" <<'SH'
# The times each thread was woken up, "<thread> <count>" a line.
wakeups() {
    for task in /proc/$1/task/*; do
        echo "${task##*/} $(awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status")"
    done
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start=$(date +%s%N)
"$1" >/dev/null 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
echo "up $((($(date +%s%N) - start) / 1000000))"
case $2 in
idle)
    sleep 5
    before=$(ticks "$pid")
    wakeups "$pid" >"$XDG_RUNTIME_DIR/before"
    sleep "$3"
    wakeups "$pid" >"$XDG_RUNTIME_DIR/after"
    # Only threads that live through the whole run count: one that a library parks and ends
    # after a while of nothing to do would count backwards.
    echo "ticks $(($(ticks "$pid") - before)) wakeups $(awk 'NR == FNR { b[$1] = $2; next }
        $1 in b { n += $2 - b[$1] } END { print n + 0 }' "$XDG_RUNTIME_DIR/before" \
        "$XDG_RUNTIME_DIR/after")"
    ;;
peak)
    sleep 3
    echo "peak $(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")"
    ;;
esac
kill "$pid"
wait "$pid" 2>/dev/null || true
SH
withApp() {
    HOME=$1 XDG_RUNTIME_DIR=$1/run xvfb-run -a bash "$work/probe.sh" "$app" "$2" "${3:-}"
}

# --- Idle: 50 sessions, nothing changes ----------------------------------------------------------
records "$work/idle" 50
idle=$(withApp "$work/idle" idle "$seconds" | awk '$1 == "ticks"')
echo "| 7. App idle for ${seconds} s with 50 sessions: CPU ticks, thread wake-ups | $(echo "$idle" | awk '{ print $2 }') ticks, $(echo "$idle" | awk '{ print $4 }') wake-ups | — | — | 0 ticks; only the 30 s age refresh |"

# --- Reaction: a record renamed in among 3,000 ---------------------------------------------------
reaction=$("$bench" reaction "$work/reaction" 3000 20 2>/dev/null | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.0f %.0f", v[int((NR + 1) / 2)], v[NR] }')
echo "| 7. App reaction to a record renamed in among 3,000 (median, worst of 20) | ${reaction% *} ms, ${reaction#* } ms | — | — | ≤ 300 ms |"

# --- Memory: 3,000 records against none ----------------------------------------------------------
mkdir -p "$work/none"
none=$(withApp "$work/none" peak | awk '$1 == "peak" { print $2 }')
records "$work/many" 3000
many=$(withApp "$work/many" peak | awk '$1 == "peak" { print $2 }')
echo "| 7. App peak RSS with 3,000 records vs none | $(awk -v k="$many" 'BEGIN { printf "%.1f", k / 1024 }') MB | $(awk -v k="$none" 'BEGIN { printf "%.1f", k / 1024 }') MB | $(awk -v x="$many" -v y="$none" 'BEGIN { printf "%.2f×", x / y }') | ≤ 1.5× |"

# --- Churn: 10,000 records, one renamed in every 20 ms -------------------------------------------
churn=$("$bench" churn "$work/churn" 10000 "$seconds" 2>/dev/null)
field() { echo "$churn" | awk -v k="$1" '$1 == k { print $2 }'; }
echo "| 7. App under churn: 10,000 records, one renamed in every 20 ms for ${seconds} s: CPU, records later than 300 ms, worst | $(printf '%.1f' "$(field cpu)") % of a core, $(field late) of $(echo "$churn" | awk '$1 == "seen" { print $4 }') late, worst $(printf '%.0f' "$(field worst)") ms | — | — | ≤ 5 %; none late |"
rm -rf "$work/churn"

# --- Start-up over 10,000 records of 64 KiB -------------------------------------------------------
records "$work/big" 10000 65536
up=$(withApp "$work/big" none | awk '$1 == "up" { print $2 }')
echo "| 7. App window up over 10,000 records of 64 KiB (in the page cache) | $up ms | — | — | ≤ 1 s |"

# --- Rows: read, order and draw with the agent, prompt and message, at 10 and 1,000 sessions ----
# (wall-clock time per run; Google Benchmark's CSV has the name first and the real time third)
rowsBench=$("$build/bench/radar-rows-bench" --benchmark_format=csv 2>/dev/null | grep '^"')
cell() { echo "$rowsBench" | awk -F, -v n="\"$1/$2\"" '$1 == n { printf "%.2f", $3 }'; }
for count in 10 1000; do
    echo "| 7. Radar rows with agent, prompt and message, $count sessions: read, order, draw | $(cell readRecords "$count") ms, $(cell orderRows "$count") ms, $(cell drawRows "$count") ms | — | — | order and draw within a frame (16 ms) |"
done
rm -rf "$work"
