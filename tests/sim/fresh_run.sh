#!/usr/bin/env bash
# A run on a fresh data folder loads level 1 and leaves the launch bookkeeping in the store file.
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

"$sim" --data-dir "$dir/data" --seconds 3 --trace "$dir/trace.jsonl" 2>"$dir/stderr" || { cat "$dir/stderr"; exit 1; }

fail() { echo "fresh_run: $*"; echo "--- trace:"; cat "$dir/trace.jsonl"; exit 1; }
grep -q '"event":"OnLevelLoaded","args":\[1\]' "$dir/trace.jsonl" || fail "no OnLevelLoaded with level 1"
grep -q '"event":"LevelCreated","args":\[0,0\]' "$dir/trace.jsonl" || fail "no level object for counter 0, specification 0"
while read -r line; do
  for field in '"frame":' '"time":' '"realtime":' '"event":' '"args":'; do
    [[ "$line" == *"$field"* ]] || fail "a record without $field: $line"
  done
done <"$dir/trace.jsonl"

db="$dir/data/prefs.sqlite3"
[ -f "$db" ] || fail "no prefs.sqlite3 in the data folder"
launches="$(sqlite3 "$db" "SELECT value FROM prefs WHERE key='GameLaunchCount' AND kind='int'")"
[ "$launches" = "1" ] || fail "GameLaunchCount is '$launches', not 1"
installed="$(sqlite3 "$db" "SELECT value FROM prefs WHERE key='DateInstalled' AND kind='string'")"
[[ "$installed" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "DateInstalled is '$installed'"

# A second launch on the same folder counts on.
"$sim" --data-dir "$dir/data" --seconds 0.5 2>/dev/null
launches="$(sqlite3 "$db" "SELECT value FROM prefs WHERE key='GameLaunchCount'")"
[ "$launches" = "2" ] || fail "GameLaunchCount after a second launch is '$launches', not 2"
echo "fresh_run: ok"
