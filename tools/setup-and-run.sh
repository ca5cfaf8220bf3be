#!/usr/bin/env bash
# Fresh machine to running system: installs the build's packages, builds the plug-ins and the standalone host
# (only those: the tests are built by tools/test.sh, in the same folder configured the same way, so it compiles
# nothing twice), installs the plug-ins into ~/.vst (where Linux VST 2 hosts look) and the standalone host
# J7FxHost into ~/.local/bin, stripped (the build folder keeps its copies with their debug information), then
# starts the host. Arguments go to the host (--headless runs it without windows; without a display it runs so
# anyway and says so).
#   tools/setup-and-run.sh --build-only   builds what it would install, and stops
# Environment: J7_BUILD_DIR (another folder than build/), J7_NO_DEBUG_INFO=1, J7_JOBS=N (parallel jobs).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${J7_BUILD_DIR:-build}
tools/deps.sh
J7_BUILD_DIR="$dir" tools/configure-build.sh
cmake --build "$dir" -j "${J7_JOBS:-$(nproc)}" --target J7Editor J7Fx J7FxHost
if [ "${1:-}" = "--build-only" ]; then exit 0; fi

vstdir="${HOME}/.vst"
mkdir -p "$vstdir"
for so in "$dir/plugin/J7Editor.so" "$dir/plugin/J7Fx.so"; do
  install -s -m 0755 "$so" "$vstdir/"
done
echo "Plug-ins installed in $vstdir"

bindir="${HOME}/.local/bin"
mkdir -p "$bindir"
install -s -m 0755 "$dir/host/J7FxHost" "$bindir/"
echo "J7FxHost installed in $bindir; it finds the effect in $vstdir"

exec "$bindir/J7FxHost" "$@"
