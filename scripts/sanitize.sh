#!/bin/sh
# Builds everything, window tests included, with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own folder and runs the whole test suite
# there. Any report fails the run.
# Usage: scripts/sanitize.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-asan}

# Warnings are checked by the normal build; g++ 12 warns falsely under
# -fsanitize=address (maybe-uninitialized in std::optional, array bounds).
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_WERROR=OFF -DVORLIX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out"

# The slow unwinder finds the callers inside libraries built without frame
# pointers, which the suppressions name.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir "$out" --output-on-failure
