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

exit $status
