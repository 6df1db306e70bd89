#!/usr/bin/env bash
# Copies of the assets, each with one kind of damage, fail the validator with the line that names
# the file, the JSON pointer and the problem: settings files, materials, sprites, template loops
# and a second instance of a component the game keeps one of.
set -uo pipefail
sim="$1"
assets="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

# damage <expected line start> <python that edits the copy at sys.argv[1]>
damage() {
  local expected="$1" edit="$2"
  rm -rf "$dir/assets"
  cp -r "$assets" "$dir/assets"
  python3 -c "$edit" "$dir/assets" || { echo "FAIL: the edit failed"; failures=$((failures + 1)); return; }
  "$sim" --validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err"
  local rc=$?
  if [ "$rc" -ne 1 ]; then
    echo "FAIL: exit status $rc for: $expected"; cat "$dir/out" "$dir/err" | head -5; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$expected" "$dir/out"; then
    echo "FAIL: no line \"$expected\"; got:"; head -5 "$dir/out"; failures=$((failures + 1)); return
  fi
  echo "ok: $expected"
}

damage 'config/general_settings.json: /IsDebugEnabled: expected a boolean' '
import json, sys; p = sys.argv[1] + "/config/general_settings.json"
d = json.load(open(p)); d["IsDebugEnabled"] = "yes"; json.dump(d, open(p, "w"))'
damage 'config/extra.json: /type: not a data asset of a known type' '
import sys; open(sys.argv[1] + "/config/extra.json", "w").write("{\"volume\": 1}")'
damage 'themes/dusk/crates.json: /color: expected a colour' '
import json, sys; p = sys.argv[1] + "/themes/dusk/crates.json"
d = json.load(open(p)); d["color"] = "purple"; json.dump(d, open(p, "w"))'
damage 'templates/player/line_segment.png: /: the PNG could not be decoded' '
import sys; p = sys.argv[1] + "/templates/player/line_segment.png"
b = open(p, "rb").read(); open(p, "wb").write(b[:60])'
damage 'levels/level_02.json: /: the asset refers back to itself' '
import json, sys; p = sys.argv[1] + "/levels/level_02.json"
d = json.load(open(p)); d.setdefault("children", []).append({"template": "levels/level_02.json"}); json.dump(d, open(p, "w"))'
damage 'levels/level_01.json: /: object "Level01" holds another GameManager' '
import json, sys; p = sys.argv[1] + "/levels/level_01.json"
d = json.load(open(p)); d["components"].append({"type": "GameManager"}); json.dump(d, open(p, "w"))'

[ "$failures" -eq 0 ] && echo "validate_damaged_copies: ok"
exit "$failures"
