#!/usr/bin/env bash
# Peak resident memory of a load, as a multiple of the file's size: record
# files of 30 MB (a million records) and 256 MB, and a binary file of
# 256 MiB opened by mistake; beside each, reading the same file whole and
# nothing else, the least any load of it needs, in the same run.
# Usage: bench/load_memory.sh [BUILD_DIR, default build]   (built with -DKETRALUNE_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
for program in load_memory file_bench; do
  [[ -x $build/bench/$program ]] || { echo "No $build/bench/$program: configure with -DKETRALUNE_BENCH=ON." >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/file_bench" --make "$work/records-30MB.txt" 1000000
"$build/bench/file_bench" --make "$work/records-256MB.txt" 8700000
head -c $((256 << 20)) /dev/urandom >"$work/binary-256MiB.bin"

export QT_QPA_PLATFORM=offscreen
printf '%-22s %10s   %-30s %-30s %s\n' "file" "MB" "load: peak (x size), kept" "read only: peak (x size)" "load ms"
for file in "$work"/records-30MB.txt "$work"/records-256MB.txt "$work"/binary-256MiB.bin; do
  read -r bytes peak kept ms < <("$build/bench/load_memory" "$file")
  read -r _ rpeak _ _ < <("$build/bench/load_memory" --read-only "$file")
  awk -v name="$(basename "$file")" -v b="$bytes" -v p="$peak" -v k="$kept" -v r="$rpeak" -v ms="$ms" 'BEGIN {
    mb = 1048576
    printf "%-22s %10.1f   %7.0f MB (%4.2fx), %5.0f MB     %7.0f MB (%4.2fx)           %d\n",
           name, b / mb, p / mb, p / b, k / mb, r / mb, r / b, ms
  }'
done
