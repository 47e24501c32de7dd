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

# shellcheck source=scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
xvfb_start
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
records=$(mktemp --suffix=.txt)
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; rm -rf "$WINEPREFIX" "$records"*; xvfb_stop' EXIT
"$here/../scripts/wine-run" wineboot >/dev/null 2>&1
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

median() {  # KEY TEXT
  awk -v key="$1" '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); if (kv[1] == key) a[++n] = kv[2] } }
    END { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
          if (!n) { print "n/a"; exit }
          printf "%.1f (min %.1f, max %.1f)", n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2, a[1], a[n] }' <<<"$2"
}
for build in "${builds[@]}"; do
  echo "$build ($runs runs, medians)"
  for key in load_ms jump_ms_median jump_ms_max rows_scrolled_per_s; do
    echo "  $key: $(median "$key" "${results[$build]}")"
  done
done
