#!/usr/bin/env bash
# Times kivo-parse-address turning 10,000 address lines into JSON Lines, in
# --lines and --jsonl mode, on inputs built from corpus.jsonl.
# Usage: time-tool.sh [path/to/kivo-parse-address]   (default: build/tools/...)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../../build/tools/kivo-parse-address}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for _ in 1 2 3 4 5; do cat "$here/corpus.jsonl"; done | head -n 10000 > "$work/texts.jsonl"
# Plain lines: the same texts unquoted, escaped line breaks as spaces.
sed 's/^"//; s/"$//; s/\\[nrt]/ /g' "$work/texts.jsonl" > "$work/texts.txt"

for mode in lines jsonl; do
  input=$work/texts.txt
  [ "$mode" = jsonl ] && input=$work/texts.jsonl
  best=
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$tool" --"$mode" < "$input" > "$work/out.jsonl"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "--$mode: $(wc -l < "$input") lines -> $(wc -l < "$work/out.jsonl") records in ${best} ms (best of 3)"
done
