#!/usr/bin/env python3
"""Summarises the sessions that the Morlune status hook has recorded in ~/.claude/morlune."""

import json
import sys
from collections import Counter
from pathlib import Path


def load_sessions(folder):
    sessions = []
    for path in sorted(folder.glob("*.json")):
        try:
            record = json.loads(path.read_text(encoding="utf-8", errors="replace"))
        except (OSError, ValueError):
            continue
        if isinstance(record, dict):
            sessions.append(record)
    return sessions


def main():
    folder = Path.home() / ".claude" / "morlune"
    sessions = load_sessions(folder)
    if not sessions:
        print(f"No sessions recorded in {folder}")
        return 0
    states = Counter(str(s.get("state", "?")) for s in sessions)
    print(f"{len(sessions)} session(s): " + ", ".join(f"{n} {state}" for state, n in sorted(states.items())))
    for s in sorted(sessions, key=lambda s: str(s.get("time", "")), reverse=True)[:10]:
        print(f"  {s.get('time', '?'):20}  {s.get('state', '?'):13}  {s.get('cwd', '')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
