#!/bin/sh
# Builds the libFuzzer targets with clang, replays the kept corpus of each
# (fuzz/corpus/<target>, minimized from long runs) and then runs each for a
# bounded time on that corpus and the seeds made by vorlix_fuzz_seeds. Exits
# non-zero when an input crashes, leaks or breaks one of the checks; a new
# one is kept in <build>/findings/ and belongs in the test suite as a
# regression case.
# Usage: scripts/fuzz.sh [build folder] [seconds per target]
set -eu
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-fuzz}")
seconds=${2:-20}

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVORLIX_FUZZ=ON -DVORLIX_BUILD_GUI=OFF -DVORLIX_BUILD_TESTS=OFF -DVORLIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target fuzz

seeds="$out/seeds"
rm -rf "$seeds"
"$out/fuzz/vorlix_fuzz_seeds" "$seeds"
mkdir -p "$out/findings"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks inside the libraries we use (see the file) are not ours to find.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
status=0
# Every target the build made, as fuzz/CMakeLists.txt lists them.
for target in $(cat "$out/fuzz/targets.txt"); do
  # The PO target runs the gettext library, whose own leaks are named by the
  # suppressions only with full stacks (the library has no frame pointers).
  unwind=""
  [ "$target" = po ] && unwind=":fast_unwind_on_malloc=0"
  # A hostile workbook needs room: the archives that once cost gigabytes are
  # 2–6 KB; XML documents are given the same.
  max_len=8192
  case $target in workbook* | xliff) max_len=65536 ;; esac
  kept="fuzz/corpus/$target"
  if [ -d "$kept" ]; then
    echo "fuzz_$target: replaying $(ls "$kept" | wc -l) kept inputs"
    if ! find "$kept" -type f -print0 | ASAN_OPTIONS="$ASAN_OPTIONS$unwind" xargs -0 "$out/fuzz/fuzz_$target" >"$out/replay-$target.log" 2>&1; then
      status=1
      echo "fuzz_$target fails on a kept input:"
      grep -E "ERROR|broken promise|SUMMARY|Running: " "$out/replay-$target.log" | tail -n 20
    fi
  fi
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$seeds/$target"
  log="$out/fuzz-$target.log"
  echo "fuzz_$target: $seconds s"
  if ! ASAN_OPTIONS="$ASAN_OPTIONS$unwind" "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/findings/$target-" "$corpus" "$seeds/$target" $( [ -d "$kept" ] && echo "$kept" ) \
      >"$log" 2>&1; then
    status=1
    echo "fuzz_$target found a fault:"
    grep -E "ERROR|broken promise|SUMMARY|Test unit written" "$log" || tail -n 30 "$log"
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$log" | sed "s/^/  /"
  echo "  corpus: $(ls "$corpus" | wc -l) inputs"
done
exit $status
