#!/usr/bin/env bash
# Builds the unit tests that need no display (records, settings database, identity store,
# address parser and its tool, browser rules, screen models) with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or $KIVO_ASAN_DIR) and runs them once; any sanitizer report fails the run.
# Every report aborts its process (-fno-sanitize-recover=all, halt_on_error), so the test
# fails; ASan reports also go to files and UBSan's text is searched for in all test output,
# so a report from a child process a test starts cannot pass unseen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KIVO_ASAN_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# Debug: no optimiser time in the build; the web engine and the GTK screens stay out.
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Debug \
  -DKIVO_BUILD_UI=OFF -DKIVO_BUILD_BENCH=OFF -DKIVO_BUILD_TESTS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" -j"$(nproc)" >"$out/build.log" 2>&1 || {
  tail -n 60 "$out/build.log" >&2
  echo "sanitizer build failed; see $out/build.log" >&2
  exit 1
}

logs="$out/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
ctest --test-dir "$out" --verbose -j2 --timeout 300 >"$out/ctest.log" 2>&1 || status=$?
reports=$(grep -cE 'runtime error:|ERROR: [A-Za-z]+Sanitizer' "$out/ctest.log" || true)
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ] || [ -n "$(ls -A "$logs")" ]; then
  grep -E 'runtime error:|Sanitizer|\*\*\*Failed|Exception|tests passed' "$out/ctest.log" | head -n 60 >&2 || true
  for report in "$logs"/*; do
    [ -e "$report" ] || continue
    echo "== $report" >&2
    head -n 80 "$report" >&2
  done
  echo "sanitizer run failed; see $out/ctest.log and $logs" >&2
  exit 1
fi
summary=$(grep -E '^[0-9]+% tests passed' "$out/ctest.log")
echo "sanitizer run (ASan+UBSan, no display): $summary, no report"
