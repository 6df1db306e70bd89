#!/usr/bin/env bash
# A short run acting as an iOS phone: the hop sound while walking, then a failure with its haptic
# and the "Caught" sound, each traced with its arguments; as a desktop the failure has no haptic.
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '0.5 down\n1.0 up\n2.0 call GameOver\n' >"$dir/input.txt"
fail() { echo "sound_trace: $1"; grep -E '"(Sound|Haptic)"' "$dir/trace.jsonl" | head -20; exit 1; }

"$sim" --dev --platform ios --data-dir "$dir/ios" --seconds 3 --input "$dir/input.txt" --trace "$dir/trace.jsonl" >/dev/null
grep -q '"event":"Sound","args":\["HoppingSound","Custom",0\.[0-9]*,1\.0\]' "$dir/trace.jsonl" || fail "no hop at pitch 1 on the custom source"
grep -q '"event":"Haptic","args":\["Failure"\]' "$dir/trace.jsonl" || fail "no Failure haptic"
grep -q '"event":"Sound","args":\["Caught","Static",1\.0,1\.0\]' "$dir/trace.jsonl" || fail "no Caught sound"
hops="$(grep -c '"HoppingSound"' "$dir/trace.jsonl")"
[ "$hops" -ge 3 ] && [ "$hops" -le 8 ] || fail "$hops hop sounds in 1.5 s of walking (at most one per 0.2 s)"

"$sim" --dev --platform desktop --data-dir "$dir/desktop" --seconds 3 --input "$dir/input.txt" --trace "$dir/trace.jsonl" >/dev/null
grep -q '"event":"Sound","args":\["Caught"' "$dir/trace.jsonl" || fail "no Caught sound on the desktop"
! grep -q '"event":"Haptic"' "$dir/trace.jsonl" || fail "a haptic on the desktop"
echo "sound_trace: ok"
