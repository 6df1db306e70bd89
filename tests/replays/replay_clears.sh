#!/usr/bin/env bash
# Plays a kept replay from a fresh launch and checks that it clears its level.
#   replay_clears.sh <tiptoe-sim> <replay file> <level number>
set -euo pipefail
sim="$1"; replay="$2"; level="$3"
if [ ! -f "$replay" ]; then
  echo "replay_clears: no replay for level $level at $replay (make it with tests/replays/remake.sh)"
  exit 1
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$sim" --dev --seed 1 --seconds 150 --until complete --input "$replay" --trace "$dir/trace.jsonl" 2>"$dir/stderr" || true
if ! grep -q "\"event\":\"OnLevelCompleted\",\"args\":\[$level\]" "$dir/trace.jsonl"; then
  echo "replay_clears: $replay no longer clears level $level (remake the replays with tests/replays/remake.sh"
  echo "if the change that broke it was meant)"
  echo "--- stderr:"; grep -v '^\[' "$dir/stderr" || true
  echo "--- trace:"; grep -E '"event":"(OnLevel[A-Za-z]*|OnHidePointReached|OnDualNodeReached|OnAttackAreaReached|WeaponFired|OnGuardDestroyed)"' "$dir/trace.jsonl" | cut -c1-160
  exit 1
fi
echo "replay_clears: level $level: ok"
