#!/usr/bin/env bash
# The record file beside the plain tools: writes a million records (about
# 30 MB, a quarter of the names Japanese), times cat and iconv on it, runs
# file_bench on the same file, and prints how many times the tools' time
# load and save take.
# Usage: bench/file_vs_tools.sh [BUILD_DIR, default build]   (built with -DKETRALUNE_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
bench=$build/bench/file_bench
[[ -x $bench ]] || { echo "No $bench: configure with -DKETRALUNE_BENCH=ON and build file_bench." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/records.txt
"$bench" --make "$file"
echo "file: $(wc -l <"$file") lines, $(wc -c <"$file") bytes"

# Best of five, in milliseconds, the file already in the page cache.
best_ms() {
  local best='' start end ms
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000 ))
    [[ -z $best || $ms -lt $best ]] && best=$ms
  done
  awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}
# The file goes to the inner shell as its $0, not into its command text.
# shellcheck disable=SC2016
cat_ms=$(best_ms sh -c 'cat "$0" >/dev/null' "$file")
# shellcheck disable=SC2016
iconv_ms=$(best_ms sh -c 'iconv -f CP932 -t UTF-8 "$0" >/dev/null' "$file")

QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=csv "$file" 2>/dev/null >"$work/bench.csv"
# file_bench reports milliseconds for Load and Save, microseconds for Scroll.
value() { awk -F, -v name="$1" 'index($1, name) == 2 { print $3 }' "$work/bench.csv"; }
load_ms=$(value Load)
save_ms=$(value Save)
scroll_us=$(value Scroll)

awk -v cat="$cat_ms" -v iconv="$iconv_ms" -v load="$load_ms" -v save="$save_ms" -v scroll="$scroll_us" 'BEGIN {
  printf "%-44s %10s\n", "", "ms"
  printf "%-44s %10.2f\n", "cat FILE > /dev/null", cat
  printf "%-44s %10.2f\n", "iconv -f CP932 -t UTF-8 FILE > /dev/null", iconv
  printf "%-44s %10.2f   %6.1f x cat   %5.2f x iconv\n", "load, list laid out and painted", load, load / cat, load / iconv
  printf "%-44s %10.2f   %6.1f x cat   %5.2f x iconv\n", "save", save, save / cat, save / iconv
  printf "%-44s %10.3f\n", "scroll to anywhere and repaint, per frame", scroll / 1000
}'
