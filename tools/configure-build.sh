#!/usr/bin/env bash
# Configures a build folder the one way every script uses it: tools/setup-and-run.sh and tools/test.sh share
# build/, so that whichever runs second compiles nothing the first already compiled.
#   tools/configure-build.sh                      the normal build, in ${J7_BUILD_DIR:-build}
#   tools/configure-build.sh --sanitize LIST      a sanitizer build, in ${J7_BUILD_DIR:-build-LIST} (commas as -)
# Environment: J7_BUILD_DIR (the folder), J7_NO_DEBUG_INFO=1 (normal build without debug information: compiles
# markedly faster).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
if [ "${1:-}" = "--sanitize" ]; then sanitize="${2:?which sanitizers}"; fi

# ccache keeps compiled objects across clean clones and work trees of this machine; paths under the
# clone are hashed relative to it, so another checkout of the same sources hits the same entries. The
# settings go into the launcher itself, so that a later `cmake --build` from any shell uses them too.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  cc="env;CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)};CCACHE_NOHASHDIR=1;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$cc" -DCMAKE_CXX_COMPILER_LAUNCHER="$cc")
fi

if [ -z "$sanitize" ]; then
  # The optimisation flags are always given, so that a folder once configured without debug information gets
  # it back when the variable is unset (the cache would otherwise keep the last value given).
  opt="-O2 -g -DNDEBUG"
  if [ "${J7_NO_DEBUG_INFO:-0}" = 1 ]; then opt="-O2 -DNDEBUG"; fi
  cmake -S . -B "${J7_BUILD_DIR:-build}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ7_WERROR=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" "${launcher[@]}"
else
  # Assertions stay on; -O1 with line tables only is what the sanitizers are meant to run at: the tests run
  # several times faster than unoptimised and the build tree is a fraction of the size, while reports still
  # name the file and line. With the sanitizers' checks inlined, the compiler's may-be-uninitialised and
  # format-truncation analyses report false alarms (in the standard library's regex, and for snprintf into
  # buffers sized for every value the program gives); the normal build keeps both warnings.
  debug_flags="-O1 -g1 -Wno-maybe-uninitialized -Wno-format-truncation"
  cmake -S . -B "${J7_BUILD_DIR:-build-${sanitize//,/-}}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJ7_WERROR=ON \
    -DCMAKE_C_FLAGS_DEBUG="$debug_flags" -DCMAKE_CXX_FLAGS_DEBUG="$debug_flags" \
    -DJ7_SANITIZE="$sanitize" -DJ7_BUILD_BENCH=OFF "${launcher[@]}"
fi
