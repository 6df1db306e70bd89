#!/usr/bin/env bash
# Level 1 held through: every diamond picked up plays its sound in the same frame, and the stored
# total grows by one 1.15 s (69 frames) later, when the flying icon's fade ends.
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '0.5 down\n' >"$dir/input.txt"
"$sim" --dev --seed 1 --data-dir "$dir/data" --until complete --seconds 60 --input "$dir/input.txt" --trace "$dir/trace.jsonl" >/dev/null
frames() { grep "$1" "$dir/trace.jsonl" | sed -E 's/^\{"frame":([0-9]+),.*/\1/'; }
picked="$(frames '"event":"OnDiamondAcquired"')"
sounded="$(frames '"event":"Sound","args":\["DiamondPickUp","Static"')"
stored="$(frames '"event":"PrefsSet","args":\["com.tiptoe.stealthDiamond"')"
values="$(grep '"args":\["com.tiptoe.stealthDiamond"' "$dir/trace.jsonl" | sed -E 's/.*,([0-9]+)\]\}$/\1/' | tr '\n' ' ')"
count="$(echo "$picked" | grep -c . || true)"
[ "$count" -ge 1 ] || { echo "diamond_trace: no diamond picked up on level 1"; exit 1; }
[ "$picked" = "$sounded" ] || { echo "diamond_trace: pickups at frames $picked but sounds at $sounded"; exit 1; }
expected="$(echo "$picked" | awk '{print $1 + 69}')"
[ "$stored" = "$expected" ] || { echo "diamond_trace: totals stored at frames $stored, expected $expected"; exit 1; }
[ "$values" = "$(seq -s ' ' 1 "$count") " ] || { echo "diamond_trace: stored totals $values"; exit 1; }
echo "diamond_trace: $count diamonds: ok"
