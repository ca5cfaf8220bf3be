#!/usr/bin/env bash
# Repeats the test suite on two cores beside a CPU load on the same cores, as CI runs on a slow, busy machine, and
# lists every test that failed even once.
#   tools/stress-tests.sh N                    N runs of the normal build (build/)
#   tools/stress-tests.sh N --asan             then N runs of the AddressSanitizer+UBSan build as well
#   tools/stress-tests.sh N --asan-only        only the sanitizer runs
#   tools/stress-tests.sh N [--asan] -- ARGS   ARGS go to ctest (e.g. -L remote, -R BulkOnSim)
# Environment: J7_STRESS_CPUS (the cores, default the last two), J7_STRESS_LOAD (busy processes, default 2),
# J7_STRESS_NO_BUILD=1 (test what is built), J7_JOBS (build jobs). Exit status 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:?how many runs}
shift
asan=0
normal=1
case "${1:-}" in
  --asan) asan=1; shift ;;
  --asan-only) asan=1; normal=0; shift ;;
esac
if [ "${1:-}" = "--" ]; then shift; fi
ctest_args=("$@")

last=$(($(nproc) - 1))
cpus=${J7_STRESS_CPUS:-$((last > 0 ? last - 1 : 0)),$last}
load=${J7_STRESS_LOAD:-2}

if [ "${J7_STRESS_NO_BUILD:-0}" != 1 ]; then
  if [ $normal = 1 ]; then J7_NO_DEBUG_INFO=1 J7_BUILD_ONLY=1 tools/test.sh; fi
  if [ $asan = 1 ]; then J7_BUILD_ONLY=1 tools/test.sh --sanitize address,undefined; fi
fi

# The load: busy processes on the same cores, ended by their ids however the script ends.
loaders=()
stop_load() { if [ ${#loaders[@]} -gt 0 ]; then kill "${loaders[@]}" 2>/dev/null || true; fi; }
trap stop_load EXIT
for _ in $(seq "$load"); do
  taskset -c "$cpus" bash -c 'while :; do :; done' &
  loaders+=($!)
done

# The leak checker does not follow __tls_get_addr: on this glibc its guess at where a plug-in's thread-local
# block begins can read a bogus header, and the check then dies at exit in any process that loaded a
# plug-in. Blocks stay reachable through the thread's vector of them, so no leak goes unseen.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
report=$(mktemp)
dirs=()
if [ $normal = 1 ]; then dirs+=(build); fi
if [ $asan = 1 ]; then dirs+=(build-address-undefined); fi
# The processor time the tests took (user and system, every test process summed): what a two-core machine has to
# give them, whatever the load beside.
TIMEFORMAT='%U %S'
for dir in "${dirs[@]}"; do
  for run in $(seq "$runs"); do
    start=$(date +%s)
    # Named by the cores as well: runs on other cores may share the build.
    log="$dir/Testing/stress-cpus-${cpus//,/-}-run-$run.log"
    times="$dir/Testing/stress-cpus-${cpus//,/-}-run-$run.cpu"
    mkdir -p "$dir/Testing"
    status=0
    { time taskset -c "$cpus" ctest --test-dir "$dir" -j 2 --output-on-failure "${ctest_args[@]}" >"$log" 2>&1; } \
      2>"$times" || status=$?
    cpu=$(awk '{ printf "%d", $1 + $2 }' "$times")
    if [ "$status" = 0 ]; then
      echo "$dir run $run: passed ($(($(date +%s) - start)) s, $cpu s of processor time)"
    else
      echo "$dir run $run: FAILED ($(($(date +%s) - start)) s, $cpu s of processor time), output in $log"
      # ctest's closing list: "  12 - Name (Failed)"; a run that died before it counts as one failure.
      awk -v dir="$dir" -v run="$run" '/tests FAILED:/ { list = 1; next }
        list && /^[ \t]*[0-9]+ - / { sub(/^[ \t]*[0-9]+ - /, ""); print dir ": " $0; found = 1 }
        END { if (!found) print dir ": run " run " ended without a list of failed tests" }' "$log" >>"$report"
    fi
  done
done

if [ -s "$report" ]; then
  echo "Failed at least once (times, test):"
  sort "$report" | uniq -c | sort -rn
  rm -f "$report"
  exit 1
fi
rm -f "$report"
echo "Every run passed."
