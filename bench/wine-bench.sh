# shellcheck shell=bash
# Shared by the benchmarks of the Windows program: a virtual display and a
# wine prefix of their own, gone at exit with the files named (and any
# beside them whose names begin with theirs), and the median of figures
# printed as KEY=VALUE.
#   source bench/wine-bench.sh; wine_bench_start [FILE...]
#   median KEY TEXT    # "M (min A, max B)", or n/a

wine_bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/xvfb.sh
source "$wine_bench_dir/../scripts/xvfb.sh"

wine_bench_start() {  # [FILE...] removed at exit
  xvfb_start
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX
  wine_bench_files=("$@")
  wineserver=/usr/lib/wine/wineserver
  [[ -x $wineserver ]] || wineserver=$(command -v wineserver)
  trap wine_bench_stop EXIT
  "$wine_bench_dir/../scripts/wine-run" wineboot >/dev/null 2>&1
}

wine_bench_stop() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  local file
  for file in "${wine_bench_files[@]}"; do
    rm -rf "$file" "$file"*
  done
  rm -rf "$WINEPREFIX"
  xvfb_stop
}

median() {  # KEY TEXT
  awk -v key="$1" '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); if (kv[1] == key) a[++n] = kv[2] } }
    END { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
          if (!n) { print "n/a"; exit }
          printf "%.1f (min %.1f, max %.1f)", n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2, a[1], a[n] }' <<<"$2"
}
