#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   tools/test.sh                       normal build in build/
#   tools/test.sh --sanitize address,undefined   sanitizer build in build-address-undefined/, unit tests only
#   tools/test.sh --sanitize thread     ThreadSanitizer build in build-thread/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
if [ "${1:-}" = "--sanitize" ]; then sanitize="${2:?which sanitizers}"; fi

tools/deps.sh

jobs=$(nproc)
if [ -z "$sanitize" ]; then
  dir=build
  # J7_NO_DEBUG_INFO=1 (CI) drops the debug information, which compiles markedly faster.
  flags=()
  if [ "${J7_NO_DEBUG_INFO:-0}" = 1 ]; then
    flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ7_WERROR=ON "${flags[@]}"
else
  dir="build-${sanitize//,/-}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJ7_WERROR=ON \
    -DJ7_SANITIZE="$sanitize" -DJ7_BUILD_BENCH=OFF
fi
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
