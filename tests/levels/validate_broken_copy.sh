#!/usr/bin/env bash
# A copy of the assets with one broken reference (a module's guard that does not exist) fails the
# validator, which names the file, the JSON pointer and the problem.
set -euo pipefail
sim="$1"
assets="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r "$assets" "$dir/assets"
module="$dir/assets/templates/modules/walker_crossing.json"
python3 - "$module" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["components"][0]["ModuleDatas"][0]["Guards"][0] = {"ref": "NoSuchGuard"}
open(path, "w").write(json.dumps(doc, indent=2))
PY
if "$sim" --validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err"; then
  echo "validate_broken_copy: the broken copy passed"; cat "$dir/out"; exit 1
fi
expected='templates/modules/walker_crossing.json: /components/0/ModuleDatas/0/Guards/0: dangling reference: no object "NoSuchGuard"'
grep -qxF "$expected" "$dir/out" || { echo "validate_broken_copy: expected the line"; echo "  $expected"; echo "got:"; cat "$dir/out" "$dir/err"; exit 1; }
echo "validate_broken_copy: ok"
