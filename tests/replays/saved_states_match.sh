#!/usr/bin/env bash
# The solver's search from saved states (copies of the process at each stop) finds the very
# input, and measures the very margins, that replaying every try from a fresh launch does.
#   saved_states_match.sh <tiptoe-sim> <level>
set -euo pipefail
sim="$1"; level="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for where in launch saved; do
  "$sim" --autoplay --dev --level "$level" --search-from "$where" --replay-out "$dir/$where.txt" 2>"$dir/$where.log" \
    || { echo "saved_states_match: level $level not cleared from $where"; grep '^tiptoe-sim' "$dir/$where.log"; exit 1; }
  grep -E '^tiptoe-sim: (margin|time margin)' "$dir/$where.log" | sed 's/, [0-9.]* s of CPU)/)/' >"$dir/$where.margins"
done
grep -q 'from saved states' "$dir/saved.log" || { echo "saved_states_match: the default search is not from saved states"; exit 1; }
if ! cmp -s "$dir/launch.txt" "$dir/saved.txt" || ! cmp -s "$dir/launch.margins" "$dir/saved.margins"; then
  echo "saved_states_match: level $level: the two searches disagree"
  diff "$dir/launch.txt" "$dir/saved.txt" || true
  diff "$dir/launch.margins" "$dir/saved.margins" || true
  exit 1
fi
grep -h '^tiptoe-sim: autoplay' "$dir/launch.log" "$dir/saved.log"
echo "saved_states_match: level $level: ok"
