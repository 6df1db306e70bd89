#!/usr/bin/env bash
# Runs the simulator with an input script and checks that the trace holds the given events in
# the given order (other records may come between them).
#   trace_order.sh <tiptoe-sim> <input text | @input file> <seconds> <event>... [-- <extra sim options>]
set -euo pipefail
sim="$1"; input="$2"; seconds="$3"; shift 3
events=(); extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; extra=("$@"); break; fi
  events+=("$1"); shift
done
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
if [[ "$input" == @* ]]; then cp "${input#@}" "$dir/input.txt"; else printf '%b' "$input" >"$dir/input.txt"; fi
"$sim" --data-dir "$dir/data" --seconds "$seconds" --input "$dir/input.txt" --trace "$dir/trace.jsonl" "${extra[@]}" 2>"$dir/stderr" || true
line=0
for e in "${events[@]}"; do
  found="$(grep -n "\"event\":\"$e\"" "$dir/trace.jsonl" | awk -F: -v after="$line" '$1 > after {print $1; exit}')"
  if [ -z "$found" ]; then
    echo "trace_order: no $e after line $line"; echo "--- stderr:"; cat "$dir/stderr"; echo "--- trace:"; grep -v PrefsSet "$dir/trace.jsonl" | head -50
    exit 1
  fi
  line="$found"
done
echo "trace_order: ${events[*]}: ok"
