#!/usr/bin/env bash
# Regenerates every generated source into a temporary folder and fails when a committed copy differs.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

check() {  # check <committed file> <generator command writing to $out>
  local committed=$1; shift
  out="$tmp/$(basename "$committed")"
  "$@" "$out"
  if ! diff -q "$committed" "$out" >/dev/null; then
    echo "out of date: $committed (run: $* $committed)"
    status=1
  fi
}

check model/tables/FactoryNames.cpp python3 tools/gen_factory_names.py
check sections/PlexaGETables.cpp python3 tools/gen_plexa_ge.py
check editor/shell/UIFormData.cpp python3 tools/forms/gen_page_forms.py
# Form layouts written by a generator, one file per form.
for generator in gen_play_layouts gen_routing_layouts gen_timbre_layouts gen_plexa_layouts; do
  # Listed apart from the loop: set -e stops on a generator that fails to load, a loop would skip it.
  layouts=$(python3 -c "import sys; sys.path.insert(0, 'tools/forms'); import $generator as g; print(' '.join(g.LAYOUTS))")
  for layout in $layouts; do
    check "tools/forms/layouts/$layout.txt" python3 "tools/forms/$generator.py" "$layout"
  done
done
check editor/main/FrontPanelKeyboardTables.cpp python3 tools/keyboard/gen_keyboard_tables.py

# The description tables, shared format texts and init images: one generator writes them all.
mkdir "$tmp/tables"
python3 tools/tables/generate.py "$tmp/tables"
for generated in "$tmp"/tables/*; do
  committed="model/tables/$(basename "$generated")"
  if ! diff -q "$committed" "$generated" >/dev/null 2>&1; then
    echo "out of date: $committed (run: python3 tools/tables/generate.py)"
    status=1
  fi
done

exit $status
