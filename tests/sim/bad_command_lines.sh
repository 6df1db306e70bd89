#!/usr/bin/env bash
# Command lines the simulator must refuse, each with a message, before or after its run:
# inputs that are not readable text files, traces that cannot be written, numbers that are not
# plain whole numbers.
set -uo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
mkdir "$dir/folder"
printf '0.5 down\n' >"$dir/good.txt"
printf '0.5 down\n1 click Canvas/\xff\xfeButton\n' >"$dir/latin1.txt"
printf '0.5 down\n' >"$dir/secret.txt"
chmod 000 "$dir/secret.txt"

failures=0
# expect <words in the message> -- <arguments...>
expect() {
  local words="$1"; shift 2
  "$sim" --data-dir "$dir/data" --seconds 0.2 "$@" >"$dir/out" 2>"$dir/err"
  local rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "FAIL: accepted: $*"; failures=$((failures + 1)); return
  fi
  if [ "$rc" -gt 2 ]; then
    echo "FAIL: exit status $rc (a crash?): $*"; cat "$dir/err"; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$words" "$dir/err"; then
    echo "FAIL: $* said:"; cat "$dir/err"; failures=$((failures + 1)); return
  fi
  echo "ok: $*"
}
expect "is a folder" -- --input "$dir/folder"
expect "latin1.txt:2: the line is not valid UTF-8" -- --input "$dir/latin1.txt"
expect "latin1.txt:2: the line is not valid UTF-8" -- --input "$dir/latin1.txt" --trace "$dir/t.jsonl"
expect "cannot write the trace" -- --input "$dir/good.txt" --trace "$dir/folder"
expect "no assets folder" -- --assets "$(printf '9%.0s' $(seq 300))"
expect "--seed: expected a whole number" -- --seed 1e3
expect "--seed: expected a whole number" -- --seed -1
expect "--seed: expected a whole number" -- --seed 4294967296
expect "--seed: expected a whole number" -- --seed " 7"
expect "--seconds: expected seconds" -- --seconds 1e3
expect "--seconds: expected seconds" -- --seconds 0x10
expect "--seconds: expected seconds" -- --seconds 4294967296
expect "--sample-every: expected a whole number" -- --sample-every 1e3
if [ -w /dev/full ]; then
  expect "the trace could not be written" -- --input "$dir/good.txt" --trace /dev/full
fi
# Root reads any file: only an ordinary user sees an unreadable one.
if [ "$(id -u)" -ne 0 ]; then
  expect "cannot be opened" -- --input "$dir/secret.txt"
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  chmod 777 "$dir"
  if setpriv --reuid=65534 --regid=65534 --clear-groups "$sim" --data-dir "$dir/nobody" --seconds 0.2 \
      --input "$dir/secret.txt" 2>"$dir/err"; then
    echo "FAIL: an unreadable input was accepted"; failures=$((failures + 1))
  elif grep -qF "cannot be opened" "$dir/err"; then echo "ok: unreadable input, as an ordinary user"
  else echo "FAIL: unreadable input said:"; cat "$dir/err"; failures=$((failures + 1)); fi
else
  echo "skipped: an unreadable input (running as root with no way to drop to an ordinary user)"
fi
[ "$failures" -eq 0 ] && echo "bad_command_lines: ok"
exit "$failures"
