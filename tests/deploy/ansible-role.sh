#!/usr/bin/env bash
# Drives deploy/ansible's role with ansible-playbook over five local hosts, each with its own
# sandbox: the first run changes every host, the second none and rewrites no file, check mode on
# fresh sandboxes writes nothing, and state absent leaves each home as it was before the install.
# After an install, the fact morlune_status holds each user's `status --json`.
set -euo pipefail
installer=$1
ansible_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hosts=(h1 h2 h3 h4 h5)

export ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_HOME=$work/ansible-home
export ANSIBLE_LOCAL_TEMP=$work/ansible-tmp ANSIBLE_ROLES_PATH=$ansible_dir/roles
cat > "$ANSIBLE_CONFIG" <<CFG
[defaults]
forks = 5
CFG

fail() { echo "FAIL: $*" >&2; exit 1; }

# An inventory whose hosts sandbox under $1.
inventory() {
    local file=$work/inventory-$(basename "$1")
    for h in "${hosts[@]}"; do
        echo "$h ansible_connection=local ansible_python_interpreter=/usr/bin/python3 morlune_install_root=$1/$h"
    done > "$file"
    echo "$file"
}

# Runs the playbook, leaving its output in $work/out and its PLAY RECAP in $work/recap.
run_play() {
    local inv=$1 status=0; shift
    ansible-playbook -i "$inv" "$ansible_dir/site.yml" \
        -e "{\"morlune_users\": [\"root\"], \"morlune_become\": false, \"morlune_installer\": \"$installer\"}" \
        "$@" > "$work/out" 2>&1 || status=$?
    sed -n '/PLAY RECAP/,$p' "$work/out" > "$work/recap"
    return "$status"
}
play() { run_play "$@" || { cat "$work/out"; fail "ansible-playbook $*"; }; }

# Every host's recap shows changed=$1 (a number, or "[1-9][0-9]*" for any change).
expect_changed() {
    for h in "${hosts[@]}"; do
        grep -Eq "^$h +: ok=[0-9]+ +changed=$1 +unreachable=0 +failed=0" "$work/recap" \
            || { cat "$work/out"; fail "$h: expected changed=$1"; }
    done
}

# Every path, and each file's time, mode and size. A folder's time is left out: every run takes
# and gives up its lock file in the home folder.
snapshot() { (cd "$1" && find . \( -type d -printf '%p\n' \) -o -printf '%T@ %M %s %p\n' | sort); }
content() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2; find . -printf '%M %p\n' | sort); }

# Each home holds a file of the user's and a Claude settings file with their own setting, laid
# out as the installer writes JSON, so that the uninstall gives it back byte for byte.
sandboxes=$work/sandboxes
for h in "${hosts[@]}"; do
    mkdir -p "$sandboxes/$h/home/.claude"
    echo 'my notes' > "$sandboxes/$h/home/notes.txt"
    printf '{\n  "theme": "dark"\n}\n' > "$sandboxes/$h/home/.claude/settings.json"
    content "$sandboxes/$h/home" > "$work/home-before-$h"
done
inv=$(inventory "$sandboxes")

play "$inv"
expect_changed "[1-9][0-9]*"
for h in "${hosts[@]}"; do
    [ -x "$sandboxes/$h/Applications/Morlune.app/Contents/MacOS/morlune" ] || fail "$h: no app"
done

# The status the role keeps as a fact, read by a play after it.
cat > "$work/status.yml" <<YML
- name: Morlune, and what it found
  hosts: all
  gather_facts: false
  roles:
    - morlune
  tasks:
    - name: Check the status the role kept
      ansible.builtin.assert:
        that:
          - morlune_status.root.ok
          - morlune_status.root.agents[0].agent == 'claude-code'
          - morlune_status.root.agents[0].wired
YML
ansible-playbook -i "$inv" "$work/status.yml" \
    -e "{\"morlune_users\": [\"root\"], \"morlune_become\": false, \"morlune_installer\": \"$installer\"}" \
    > "$work/out" 2>&1 || { cat "$work/out"; fail "the role kept no status fact"; }

snapshot "$sandboxes" > "$work/before-second"
play "$inv"
expect_changed 0
snapshot "$sandboxes" > "$work/after-second"
diff "$work/before-second" "$work/after-second" || fail "the second run rewrote files"

fresh=$work/fresh
mkdir "$fresh"
play "$(inventory "$fresh")" --check
expect_changed "[1-9][0-9]*"
[ -z "$(ls -A "$fresh")" ] || { find "$fresh"; fail "check mode wrote files"; }

play "$inv" -e morlune_state=absent
expect_changed "[1-9][0-9]*"
for h in "${hosts[@]}"; do
    diff "$work/home-before-$h" <(content "$sandboxes/$h/home") || fail "$h: home not as before"
done
play "$inv" -e morlune_state=absent
expect_changed 0
# A home where ~/.claude is a plain file: the hooks step fails, and so does the task, with its detail.
broken=$work/broken
mkdir -p "$broken/h1/home" && touch "$broken/h1/home/.claude"
hosts=(h1)
! run_play "$(inventory "$broken")" || fail "a failed step passed"
grep -q '"hooks": "Writing ~/.claude/hooks failed: .*Not a directory' "$work/out" \
    || { cat "$work/out"; fail "the failure does not show the step's detail"; }
hosts=(h1 h2 h3 h4 h5)
echo "ansible role: install, idempotence, check mode and uninstall over ${#hosts[@]} hosts ok"
