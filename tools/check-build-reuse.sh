#!/usr/bin/env bash
# Checks that the README's two commands never compile the same object twice: in a fresh folder, the set-up's
# build of what it installs, then the test script's configure; afterwards ninja must find every object of the
# installed targets up to date. With ccache (as in CI, after the test run) the build costs little but linking.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$(mktemp -d "${PWD}/build-reuse-check.XXXXXX")
trap 'rm -rf "$dir"' EXIT

J7_BUILD_DIR="$dir" tools/setup-and-run.sh --build-only >/dev/null
J7_BUILD_DIR="$dir" J7_CONFIGURE_ONLY=1 tools/test.sh >/dev/null
# A dry run always lists the re-check of the source globs (and so CMake's re-run); only compiling or linking
# counts.
stale=$(ninja -C "$dir" -n J7Editor J7Fx J7FxHost | grep -E '^\[[0-9]+/[0-9]+\] (Building|Linking)' || true)
if [ -n "$stale" ]; then
  echo "tools/test.sh's configure makes the set-up's build out of date; it would build again:"
  printf '%s\n' "$stale" | head -20
  exit 1
fi
echo "The test script's configure leaves the set-up's build (J7Editor, J7Fx, J7FxHost) up to date."
