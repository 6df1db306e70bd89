#!/usr/bin/env bash
# The shipped data passes the validator: nothing printed, exit status 0.
set -euo pipefail
sim="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
if ! "$sim" --validate >"$out" 2>&1; then
  echo "validate_shipped: problems in the shipped data:"; cat "$out"; exit 1
fi
echo "validate_shipped: ok"
