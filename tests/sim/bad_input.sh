#!/usr/bin/env bash
# A malformed input line stops the simulator before it runs, naming the line.
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '0.5 down\n1 hop\n' >"$dir/in.txt"
if "$sim" --data-dir "$dir/data" --seconds 1 --input "$dir/in.txt" 2>"$dir/err"; then
  echo "bad_input: the run succeeded"; exit 1
fi
grep -q "in.txt:2: unknown action \"hop\"" "$dir/err" || { echo "bad_input: unexpected message:"; cat "$dir/err"; exit 1; }
echo "bad_input: ok"
