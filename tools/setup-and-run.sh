#!/usr/bin/env bash
# Fresh machine to running system: installs the build's packages, builds, installs the
# plug-ins into ~/.vst (where Linux VST 2 hosts look) and starts the standalone host when it is built.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

vstdir="${HOME}/.vst"
mkdir -p "$vstdir"
installed=0
for so in build/plugin/J7Editor.so build/plugin/J7Fx.so; do
  if [ -f "$so" ]; then install -m 0755 "$so" "$vstdir/"; installed=1; fi
done
if [ "$installed" = 1 ]; then echo "Plug-ins installed in $vstdir"; fi

if [ -x build/host/J7FxHost ]; then
  exec build/host/J7FxHost "$@"
fi
echo "Build finished."
