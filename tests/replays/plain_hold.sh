#!/usr/bin/env bash
# Holds the finger down from the start of a level and never lifts it; checks how that ends:
# cleared, caught, or standing at a fork or an attack point, waiting for the finger to lift.
#   plain_hold.sh <tiptoe-sim> <level number> cleared|caught|fork|attack
set -euo pipefail
sim="$1"; level="$2"; expected="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The level is chosen first, as the solver's replays do.
awk -v n="$level" 'BEGIN { for (i = 1; i < n; ++i) printf "%.1f call NextLevel\n", i / 10;
                          s = n / 10 + 0.5; printf "%.1f down\n", s < 1 ? 1 : s }' >"$dir/input.txt"
"$sim" --dev --seed 1 --seconds 120 --until complete --input "$dir/input.txt" --trace "$dir/trace.jsonl" 2>"$dir/stderr" || true
last="$(grep -oE '"event":"(OnLevelFailed|OnDualNodeReached|OnAttackAreaReached|OnLevelCompleted)"' "$dir/trace.jsonl" | tail -1 | cut -d'"' -f4)"
case "$last" in
  OnLevelCompleted) got=cleared ;;
  OnLevelFailed) got=caught ;;
  OnDualNodeReached) got=fork ;;
  OnAttackAreaReached) got=attack ;;
  *) got="no stop at all" ;;
esac
if [ "$got" = cleared ] && ! grep -q "\"event\":\"OnLevelCompleted\",\"args\":\[$level\]" "$dir/trace.jsonl"; then
  got="another level cleared"
fi
echo "plain_hold: level $level: $got"
[ "$got" = "$expected" ] || { echo "plain_hold: expected $expected"; exit 1; }
