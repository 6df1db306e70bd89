#!/usr/bin/env bash
# Remakes the replay of every designed level with the solver, then plays each back from a fresh
# launch to check it. Run it after a change that shifts timings on purpose.
#   tests/replays/remake.sh [build dir, default build/release]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
sim="$root/${1:-build/release}/tools/tiptoe-sim"
[ -x "$sim" ] || { echo "remake: no simulator at $sim (build first)"; exit 1; }
status=0
for json in "$root"/assets/levels/level_*.json; do
  name="$(basename "$json" .json)"
  level="$((10#${name#level_}))"
  out="$root/tests/replays/$name.txt"
  log="$(mktemp)"
  ok=1; "$sim" --autoplay --dev --seed 1 --level "$level" --replay-out "$out" 2>"$log" || ok=0
  grep '^tiptoe-sim' "$log" || true; rm -f "$log"
  if [ "$ok" = 0 ]; then echo "remake: level $level was not cleared"; status=1; continue; fi
  "$root/tests/replays/replay_clears.sh" "$sim" "$out" "$level" || status=1
done
exit $status
