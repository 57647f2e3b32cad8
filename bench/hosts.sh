#!/usr/bin/env bash
# The rows of following other machines: 20 host aliases of an OpenSSH server on 127.0.0.1, each
# with 100 sessions recorded in a home of its own, followed by the app as a user's hosts file
# names them. Prints Markdown table rows.
#   bench/hosts.sh <build folder> <work folder>
#   HOSTS_SECONDS  how long the idle run lasts (default 60)
set -euo pipefail
build=$1
work=$2/hosts
seconds=${HOSTS_SECONDS:-60}
hosts=20
sessions=100
contents="$build/Morlune Installer.app/Contents/Resources/Morlune.app/Contents"
app=$contents/MacOS/morlune
recorder=$contents/Resources/hooks/morlune-status-recorder
rm -rf "$work"
mkdir -p "$work/bin" "$work/local/.claude/morlune" "$work/local/.config/morlune" "$work/local/run"
chmod 700 "$work/local/run"
user=$(id -un)

# <folder> <count>: records as the hook writes them.
records() {
    python3 - "$1" "$2" <<'PY'
import json, os, sys, time
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
for i in range(count):
    record = {"session_id": f"s{i}", "state": "done", "event": "Stop", "agent": "claude-code",
              "cwd": f"/home/ada/src/p{i}", "prompt": "Fix the build", "time": stamp}
    with open(os.path.join(folder, f"s{i}.json"), "w") as f:
        f.write(json.dumps(record))
PY
}

# The server: its own host key and configuration, the user let in by one key an alias, each key
# with a home of its own that holds the recorder and the alias's records.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
: >"$work/authorized_keys"
: >"$work/ssh_config"
for i in $(seq "$hosts"); do
    home=$work/far/h$i
    mkdir -p "$home/.claude/hooks"
    cp "$recorder" "$home/.claude/hooks/"
    records "$home/.claude/morlune" "$sessions"
    ssh-keygen -q -t ed25519 -N '' -f "$work/key$i"
    echo "environment=\"HOME=$home\" $(cat "$work/key$i.pub")" >>"$work/authorized_keys"
    printf 'Host h%s\n  HostName 127.0.0.1\n  Port %s\n  User %s\n  IdentityFile %s\n  IdentitiesOnly yes\n  UserKnownHostsFile %s\n  StrictHostKeyChecking yes\n' \
        "$i" "$port" "$user" "$work/key$i" "$work/known_hosts" >>"$work/ssh_config"
    echo "h$i" >>"$work/local/.config/morlune/hosts"
done
echo "[127.0.0.1]:$port $(cat "$work/host_key.pub")" >"$work/known_hosts"
cat >"$work/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PermitUserEnvironment yes
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
AllowUsers $user
PidFile none
MaxStartups 100
MaxSessions 100
CONF
mkdir -p /run/sshd 2>/dev/null || true
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# ssh as the app runs it, with this configuration instead of the user's own.
printf '#!/bin/sh\nexec /usr/bin/ssh -F %s "$@"\n' "$work/ssh_config" >"$work/bin/ssh"
chmod +x "$work/bin/ssh"
export PATH=$work/bin:$PATH
for _ in $(seq 50); do ssh -o BatchMode=yes h1 true 2>/dev/null && break; sleep 0.1; done

# --- A change on the far side, shown within -------------------------------------------------------
reaction=$(XDG_RUNTIME_DIR=$work/bench-run "$build/bench/radar-bench" remote \
    "$work/local/.config/morlune/hosts" "$work/far/h$hosts/.claude/morlune" 20 2>/dev/null)
ready=$(echo "$reaction" | awk '$1 == "ready" { printf "%d sessions in %.0f ms", $2, $3 }')
shown=$(echo "$reaction" | grep -v ready | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.0f ms, %.0f ms", v[int((NR + 1) / 2)], v[NR] }')
echo "| 9. $hosts hosts × $sessions sessions over ssh: all shown, then a record renamed in on one shown (median, worst of 20) | $ready; $shown | — | — | a change within 1 s |"

# --- The app itself: ssh processes, idle CPU, memory against the local-only app -----------------
# Runs the app on a virtual X server with <home>; once <count> sessions are listed (through the
# app's own connections), prints "ssh <children> <all>", "ticks <app> <its ssh>" over <seconds>
# and "peak <KiB>".
cat >"$work/probe.sh" <<'SH'
ticks() { awk '{ n += $14 + $15 } END { print n + 0 }' $(for p in "$@"; do echo "/proc/$p/stat"; done) 2>/dev/null; }
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$1" >/dev/null 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
for _ in $(seq 600); do
    [ "$("$1" list --json | jq '.sessions | length')" -ge "$2" ] && break
    sleep 0.1
done
children=$(pgrep -P "$pid" -x ssh | tr '\n' ' ')
all=$(pgrep -f "$XDG_RUNTIME_DIR/morlune-ssh" | tr '\n' ' ')
echo "ssh $(echo $children | wc -w) $(echo $all | wc -w)"
sleep 5
before=$(ticks "$pid")
sshBefore=$(ticks $all)
sleep "$3"
echo "ticks $(($(ticks "$pid") - before)) $(($(ticks $all) - sshBefore))"
echo "peak $(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")"
kill "$pid"
wait "$pid" 2>/dev/null || true
SH
withApp() {
    HOME=$1 XDG_RUNTIME_DIR=$1/run xvfb-run -a bash "$work/probe.sh" "$app" "$2" "$3"
}
remote=$(withApp "$work/local" $((hosts * sessions)) "$seconds")
mkdir -p "$work/alone/.claude" "$work/alone/run"
records "$work/alone/.claude/morlune" $((hosts * sessions))
alone=$(withApp "$work/alone" $((hosts * sessions)) 1)
field() { echo "$1" | awk -v k="$2" '$1 == k { print $'"${3:-2}"' }'; }
echo "| 9. $hosts hosts × $sessions sessions: ssh processes the app runs (and with their control masters) | $(field "$remote" ssh) ($(field "$remote" ssh 3)) | — | — | one a host |"
echo "| 9. $hosts hosts × $sessions sessions, idle for $seconds s: CPU ticks of the app, of its ssh | $(field "$remote" ticks) ticks, $(field "$remote" ticks 3) ticks | — | — | ≈ 0 (no polling) |"
peakRemote=$(field "$remote" peak)
peakAlone=$(field "$alone" peak)
echo "| 9. App peak RSS, $hosts hosts × $sessions sessions vs $((hosts * sessions)) records of this machine | $(awk -v k="$peakRemote" 'BEGIN { printf "%.1f", k / 1024 }') MB | $(awk -v k="$peakAlone" 'BEGIN { printf "%.1f", k / 1024 }') MB | $(awk -v x="$peakRemote" -v y="$peakAlone" 'BEGIN { printf "%.2f×", x / y }') | ≤ 1.5× |"
kill "$server" 2>/dev/null || true
rm -rf "$work"
