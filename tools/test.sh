#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   tools/test.sh                       normal build in build/
#   tools/test.sh --sanitize address,undefined   sanitizer build in build-address-undefined/, unit tests only
#   tools/test.sh --sanitize thread     ThreadSanitizer build in build-thread/
#   ... --targets "J7Editor some_test"  builds only these targets and runs only the tests among them
# Environment: J7_NO_DEBUG_INFO=1 (no debug information), J7_JOBS=N (parallel jobs), J7_BUILD_ONLY=1.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
targets=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize="${2:?which sanitizers}" ;;
    --targets) targets="${2:?which targets}" ;;
    *)
      echo "usage: $0 [--sanitize address,undefined|thread] [--targets \"target ...\"]" >&2
      exit 2
      ;;
  esac
  shift 2
done

tools/deps.sh

jobs=${J7_JOBS:-$(nproc)}
# ccache keeps compiled objects across clean clones and work trees of this machine; paths under the
# clone are hashed relative to it, so another checkout of the same sources hits the same entries.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ -z "$sanitize" ]; then
  dir=build
  # J7_NO_DEBUG_INFO=1 (CI) drops the debug information, which compiles markedly faster.
  flags=()
  if [ "${J7_NO_DEBUG_INFO:-0}" = 1 ]; then
    flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ7_WERROR=ON "${flags[@]}" "${launcher[@]}"
else
  dir="build-${sanitize//,/-}"
  # Assertions stay on; -O1 with line tables only is what the sanitizers are meant to run at: the tests run
  # several times faster than unoptimised and the build tree is a fraction of the size, while reports still
  # name the file and line. With the sanitizers' checks inlined, the compiler's may-be-uninitialised and
  # format-truncation analyses report false alarms (in the standard library's regex, and for snprintf into
  # buffers sized for every value the program gives); the normal build keeps both warnings.
  debug_flags="-O1 -g1 -Wno-maybe-uninitialized -Wno-format-truncation"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJ7_WERROR=ON \
    -DCMAKE_C_FLAGS_DEBUG="$debug_flags" -DCMAKE_CXX_FLAGS_DEBUG="$debug_flags" \
    -DJ7_SANITIZE="$sanitize" -DJ7_BUILD_BENCH=OFF "${launcher[@]}"
fi
# A test program is a target of the test's own name; the other targets named are what those tests load.
build=()
tests=()
if [ -n "$targets" ]; then
  read -r -a named <<<"$targets"
  build=(--target "${named[@]}")
  tests=(--no-tests=error -R "^($(IFS='|'; echo "${named[*]}"))\$")
fi
cmake --build "$dir" -j "$jobs" "${build[@]}"
# J7_BUILD_ONLY=1 stops after the build (developers then run ctest on what they changed).
if [ "${J7_BUILD_ONLY:-0}" = 1 ]; then exit 0; fi

# The leak checker does not follow __tls_get_addr: on this glibc its guess at where a plug-in's thread-local
# block begins can read a bogus header, and the check then dies at exit in any process that loaded a
# plug-in. Blocks stay reachable through the thread's vector of them, so no leak goes unseen.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${tests[@]}"
