#!/usr/bin/env bash
# A million records in the Windows program's window under wine: the load
# until the list is drawn, jumps of the scroll bar, rows scrolled a second.
# Several Windows builds can be given, to compare them in one run; their
# runs alternate, so a busy machine weighs on each alike. The records file
# comes from the Linux build's file_bench (one name in four Japanese).
# Usage: bench/list-load-windows.sh [RUNS=5] [LINUX_BUILD=build] [WINDOWS_BUILD...]
#   (default Windows build: build-windows/x86_64, configured with -DKETRALUNE_BENCH=ON)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-5}
linux=${2:-$here/../build}
shift 2 || true
builds=("$@")
((${#builds[@]})) || builds=("$here/../build-windows/x86_64")
[[ -x $linux/bench/file_bench ]] || { echo "missing $linux/bench/file_bench: configure with -DKETRALUNE_BENCH=ON" >&2; exit 1; }
for build in "${builds[@]}"; do
  [[ -f $build/bench/list_load.exe ]] || { echo "missing $build/bench/list_load.exe" >&2; exit 1; }
done

records=$(mktemp --suffix=.txt)
# shellcheck source=bench/wine-bench.sh
source "$here/wine-bench.sh"
wine_bench_start "$records"
"$linux/bench/file_bench" --make "$records" >/dev/null
echo "records: $(wc -l <"$records") lines, $(du -m "$records" | cut -f1) MB"

declare -A results
for ((i = 0; i <= runs; i++)); do
  for build in "${builds[@]}"; do
    out=$("$here/../scripts/wine-run" "$build/bench/list_load.exe" "Z:$records" 2>/dev/null | tr -d '\r')
    # The first round only warms caches and wine.
    ((i == 0)) || results[$build]+="$out"$'\n'
  done
done

for build in "${builds[@]}"; do
  echo "$build ($runs runs, medians)"
  for key in load_ms jump_ms_median jump_ms_max rows_scrolled_per_s; do
    echo "  $key: $(median "$key" "${results[$build]}")"
  done
done
