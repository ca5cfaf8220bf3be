#!/usr/bin/env bash
# Fresh machine to running system: installs the build's packages, builds, installs the plug-ins
# into ~/.vst (where Linux VST 2 hosts look) and the standalone host J7FxHost into ~/.local/bin,
# then starts the host. Arguments go to the host (--headless runs it without windows; without a
# display it runs so anyway and says so).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

vstdir="${HOME}/.vst"
mkdir -p "$vstdir"
for so in build/plugin/J7Editor.so build/plugin/J7Fx.so; do
  install -m 0755 "$so" "$vstdir/"
done
echo "Plug-ins installed in $vstdir"

bindir="${HOME}/.local/bin"
mkdir -p "$bindir"
install -m 0755 build/host/J7FxHost "$bindir/"
echo "J7FxHost installed in $bindir; it finds the effect in $vstdir"

exec "$bindir/J7FxHost" "$@"
