#!/usr/bin/env bash
# The solver clears level 3 (a wait at a hide point and a fork choice), reports its effort and
# margin, and the replay it writes clears the level again in a new process. Its own options are
# refused when they make no sense.
#   autoplay_run.sh <tiptoe-sim>
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "autoplay_run: $*"; echo "--- stderr:"; grep -v '^\[' "$dir/stderr" || true; exit 1; }

"$sim" --autoplay --dev --level 3 --replay-out "$dir/replay.txt" 2>"$dir/stderr" || fail "level 3 was not cleared"
cp "$dir/stderr" "$dir/stderr.autoplay"
grep -qE '^tiptoe-sim: autoplay level 3 \(seed 1\): cleared after [0-9]+ tries from saved states, [0-9]+ s of game simulated' "$dir/stderr" || fail "no effort line"
grep -qE '^tiptoe-sim: margin [0-9.]+ m \(' "$dir/stderr" || fail "no margin line"
grep -qE '^tiptoe-sim: time margin [0-9.]+ s: the press at [0-9.]+ s fails [0-9.]+ s (earlier|later)' "$dir/stderr" || fail "no time margin line"
grep -q 'down LEFT\|down RIGHT' "$dir/replay.txt" || fail "the replay takes no side at the fork"
"$sim" --dev --seconds 120 --until complete --input "$dir/replay.txt" --trace "$dir/trace.jsonl" 2>"$dir/stderr" \
  || fail "the replay does not clear level 3 in a new process"
grep -q '"event":"OnLevelCompleted","args":\[3\]' "$dir/trace.jsonl" || fail "the replay cleared another level"
# An ordinary run of the replay finds the same closest cone as the solver's margin.
margin="$(sed -n 's/^tiptoe-sim: margin \([0-9.]* m ([^)]*)\).*/\1/p' "$dir/stderr.autoplay")"
"$sim" --dev --seconds 120 --until complete --input "$dir/replay.txt" --closest-cone 2>"$dir/stderr" || fail "the replay with --closest-cone"
grep -qF "tiptoe-sim: closest cone $margin" "$dir/stderr" || fail "closest cone is not the solver's margin ($margin)"

while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  if "$sim" $args >/dev/null 2>"$dir/stderr"; then fail "accepted: $args"; fi
  grep -qF -- "$message" "$dir/stderr" || fail "$args: no \"$message\""
done <<'CASES'
--autoplay --level 0|--level: expected a level number from 1 to 1000, got "0"
--autoplay --level 3x|--level: expected a level number from 1 to 1000, got "3x"
--autoplay --data-dir /tmp/x|--autoplay plays from fresh launches and makes its own input
--autoplay --input /dev/null|--autoplay plays from fresh launches and makes its own input
--level 2|--level, --replay-out and --search-from need --autoplay
--replay-out /tmp/x.txt|--level, --replay-out and --search-from need --autoplay
--search-from launch|--level, --replay-out and --search-from need --autoplay
--autoplay --search-from disk|--search-from takes saved or launch
--autoplay --replay-out|--replay-out needs a value
CASES
"$sim" --autoplay --dev --level 1 --replay-out "$dir/missing/replay.txt" 2>"$dir/stderr" && fail "a replay that cannot be written is success"
grep -q "cannot write the replay to $dir/missing/replay.txt" "$dir/stderr" || fail "no message for an unwritable replay"
echo "autoplay_run: ok"
