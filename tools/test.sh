#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   tools/test.sh                       normal build in build/
#   tools/test.sh --sanitize address,undefined   sanitizer build in build-address-undefined/, unit tests only
#   tools/test.sh --sanitize thread     ThreadSanitizer build in build-thread/
#   ... --targets "J7Editor some_test"  builds only these targets and runs only the tests among them
# The build folder is configured by tools/configure-build.sh, as tools/setup-and-run.sh configures it, so a test
# run after the set-up compiles only the tests.
# Environment: J7_NO_DEBUG_INFO=1 (no debug information), J7_JOBS=N (parallel jobs), J7_BUILD_ONLY=1,
# J7_BUILD_DIR (another folder).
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
if [ -z "$sanitize" ]; then
  dir=${J7_BUILD_DIR:-build}
  J7_BUILD_DIR="$dir" tools/configure-build.sh
else
  dir=${J7_BUILD_DIR:-build-${sanitize//,/-}}
  J7_BUILD_DIR="$dir" tools/configure-build.sh --sanitize "$sanitize"
fi
# J7_CONFIGURE_ONLY=1 stops after configuring (tools/check-build-reuse.sh compares it with the set-up's).
if [ "${J7_CONFIGURE_ONLY:-0}" = 1 ]; then exit 0; fi
# A test program is a target of the test's own name (a program split into shards is the tests <name>_<i>of<n>); the
# other targets named are what those tests load.
build=()
tests=()
if [ -n "$targets" ]; then
  read -r -a named <<<"$targets"
  build=(--target "${named[@]}")
  tests=(--no-tests=error -R "^($(IFS='|'; echo "${named[*]}"))(_[0-9]+of[0-9]+)?\$")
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
