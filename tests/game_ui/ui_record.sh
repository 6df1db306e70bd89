#!/usr/bin/env bash
# A "ui" input line writes one UI record listing the active UI objects: texts with their text,
# buttons with interactable, filled images with fill, images with their colour.
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '0.3 ui\n0.5 call GameOver\n2.0 ui\n' >"$dir/input.txt"
"$sim" --dev --seconds 2.2 --input "$dir/input.txt" --trace "$dir/trace.jsonl" 2>"$dir/stderr" || { cat "$dir/stderr"; exit 1; }

fail() { echo "ui_record: $*"; echo "--- UI records:"; grep '"event":"UI"' "$dir/trace.jsonl" || true; exit 1; }
[ "$(grep -c '"event":"UI"' "$dir/trace.jsonl")" = 2 ] || fail "expected two UI records"
first="$(grep '"event":"UI"' "$dir/trace.jsonl" | head -1)"
second="$(grep '"event":"UI"' "$dir/trace.jsonl" | tail -1)"
has() { [[ "$1" == *"$2"* ]]; }
has "$first" '{"color":[1.0,1.0,1.0,1.0],"interactable":true,"path":"InputCanvas/PreGamePanel/Toggles/MusicToggle"}' \
  || fail "the music toggle is not listed as a white button"
has "$first" '{"path":"InputCanvas/InGamePanel/LevelGroup/LevelRank","text":"01"}' || fail "no level number 01"
has "$first" 'LevelFailedPanel' && fail "the level-failed screen is listed before the failure"
has "$second" '"path":"InputCanvas/LevelFailedPanel/RestartButton/Caption","text":"RESTART"' || fail "no restart caption"
has "$second" 'PreGamePanel' && fail "the pre-game panel is still listed after the failure"
# The continue offer 1.5 s into its 5 s: the ring 70 % full, the timer at 4.
has "$second" '{"color":[1.0,0.8,0.25,1.0],"fill":0.7' || fail "no ring 70% full"
has "$second" '"path":"InputCanvas/LevelFailedPanel/ContinuePanel/Ring/Timer","text":"4"' || fail "the timer does not read 4"
echo "ui_record: ok"
