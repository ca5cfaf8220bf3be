#!/usr/bin/env bash
# Builds the whole project with clang in build-fuzz/ and runs every fuzz target for SECONDS each, seeded with
# corpora that the project's own writers produce. An input that crashes a target, leaks or trips a sanitizer is
# kept under build-fuzz/fuzz-findings/<target>/ and makes the run fail.
#   tools/fuzz.sh 60
# Environment: J7_JOBS=N (parallel build jobs).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/fuzz.sh SECONDS}
case "$seconds" in '' | *[!0-9]*) echo "SECONDS must be a whole number" >&2; exit 2 ;; esac

# clang with its libFuzzer and sanitizer runtimes: needed here only, so the normal build does not install them.
tools/deps.sh clang libclang-rt-dev

dir=build-fuzz
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DJ7_WERROR=ON -DJ7_FUZZ=ON -DJ7_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$dir" -j "${J7_JOBS:-$(nproc)}"

list="$dir/fuzz-targets.txt"
[ -s "$list" ] || { echo "no fuzz targets in $list (is libFuzzer available?)" >&2; exit 1; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
while IFS=$'\t' read -r name program seeds options; do
  [ -n "$name" ] || continue
  corpus="$dir/fuzz-corpus/$name"
  findings="$dir/fuzz-findings/$name"
  mkdir -p "$corpus" "$findings"
  # The writers' output is regenerated each time, so the seeds follow the formats.
  if [ "$seeds" != "-" ]; then
    rm -rf "$corpus.seeds"
    "$seeds" "$corpus.seeds"
    set -- "$corpus" "$corpus.seeds"
  else
    set -- "$corpus"
  fi
  echo "=== $name: ${seconds}s"
  # shellcheck disable=SC2086  # the options are separate words
  if ! "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
      $options "$@" >"$dir/fuzz-$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$dir/fuzz-$name.log"
  else
    grep -E '^stat::number_of_executed_units' "$dir/fuzz-$name.log" || true
  fi
done <"$list"

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]} (inputs under $dir/fuzz-findings/, logs $dir/fuzz-<target>.log)" >&2
  exit 1
fi
echo "Every fuzz target ran ${seconds}s without a finding."
