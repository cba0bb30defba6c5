#!/usr/bin/env bash
# Fuzzes the address parser with libFuzzer for a short, bounded run.
# Builds into build-fuzz/ (or $KIVO_FUZZ_DIR) with clang and the address,
# undefined-behaviour and fuzzer sanitizers; fails on any crash or report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KIVO_FUZZ_DIR:-$root/build-fuzz}
seconds=${KIVO_FUZZ_SECONDS:-20}
mkdir -p "$out/corpus"

# The division table is embedded the way the build does it.
cmake -DIN="$root/data/divisions/divisions.txt" -DOUT="$out/division_table_text.cc" \
  -DSYMBOL=kivo::divisions::kDivisionTableText -P "$root/src/address/embed_text.cmake"

sources=(
  "$root"/src/address/*.cc
  "$out/division_table_text.cc"
  "$root/src/model/uuid.cc"
  "$root/tests/address/fuzz_parse.cc"
)
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" $(pkg-config --cflags icu-uc icu-i18n) \
  "${sources[@]}" $(pkg-config --libs icu-uc icu-i18n) \
  -o "$out/fuzz_parse"

# Seeds: the first texts of the benchmark corpus (JSON string lines), one per
# file, with the quotes dropped and the escaped line breaks restored.
seeds="$out/seeds"
if [ ! -d "$seeds" ]; then
  mkdir -p "$seeds"
  head -n 200 "$root/bench/address/corpus.jsonl" | split -l 1 - "$seeds/seed-"
  sed -i 's/^"//; s/"$//; s/\\n/\n/g; s/\\r/\r/g; s/\\t/\t/g' "$seeds"/seed-*
fi

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$out/fuzz_parse" -max_total_time="$seconds" -max_len=512 -timeout=10 \
  -dict="$root/tests/address/fuzz_parse.dict" -artifact_prefix="$out/" \
  -print_final_stats=1 "$out/corpus" "$seeds" 2>"$out/fuzz.log" || {
    tail -n 60 "$out/fuzz.log" >&2
    echo "address parser fuzzing failed; see $out/fuzz.log" >&2
    exit 1
  }
grep -E '^stat::number_of_executed_units|^Done' "$out/fuzz.log" || true
echo "address parser fuzzing: no crash, no sanitizer report in ${seconds}s"
