#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any packages named as arguments (the tools that
# need more, such as tools/fuzz.sh, name theirs). Idempotent: does nothing when all are present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config python3 ccache clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libcairo2-dev libfontconfig-dev libpng-dev zlib1g-dev libx11-dev libxtst-dev libxext-dev
  juce-modules-source-data
  libsamplerate0-dev libsoxr-dev
  xvfb xauth openbox
  lhasa jlha-utils
  libfreetype-dev fonts-dejavu-core
  dragonfly-reverb-vst
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
