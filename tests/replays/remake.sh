#!/usr/bin/env bash
# Remakes the replay of every designed level (or of the levels named) with the solver, then plays
# each back from a fresh launch to check it. Run it after a change that shifts timings on purpose.
# A level's example script (tools/sim/examples/clear_level_N.txt), where there is one, gets the
# new replay too. Prints each level's margin and ends in failure if any level was not cleared.
#   tests/replays/remake.sh [build dir, default build/release] [level number...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
sim="$root/${1:-build/release}/tools/tiptoe-sim"
shift || true
[ -x "$sim" ] || { echo "remake: no simulator at $sim (build first)"; exit 1; }
levels=("$@")
if [ ${#levels[@]} = 0 ]; then
  for json in "$root"/assets/levels/level_*.json; do
    name="$(basename "$json" .json)"
    levels+=("$((10#${name#level_}))")
  done
fi
status=0
for level in "${levels[@]}"; do
  [[ "$level" =~ ^[0-9]+$ ]] || { echo "remake: not a level number: $level"; exit 1; }
  name="$(printf 'level_%02d' "$((10#$level))")"
  [ -f "$root/assets/levels/$name.json" ] || { echo "remake: no designed level $level"; status=1; continue; }
  out="$root/tests/replays/$name.txt"
  log="$(mktemp)"
  ok=1; "$sim" --autoplay --dev --seed 1 --level "$level" --replay-out "$out" 2>"$log" || ok=0
  grep '^tiptoe-sim' "$log" || true; rm -f "$log"
  if [ "$ok" = 0 ]; then echo "remake: level $level was not cleared"; status=1; continue; fi
  "$root/tests/replays/replay_clears.sh" "$sim" "$out" "$level" || { status=1; continue; }
  example="$root/tools/sim/examples/clear_level_$((10#$level)).txt"
  [ -f "$example" ] && cp "$out" "$example"
done
exit $status
