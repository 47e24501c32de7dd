#!/usr/bin/env bash
# Start-up of the real program on a virtual display: milliseconds from exec
# to the window mapped, resident memory (VmRSS) once mapped and 2 s later.
# Each run closes the window as a user would and expects exit code 0.
# Goals: mapped in under 60 ms, under 35 MiB resident. Also printed: how much
# of the time to the map the program spent on a CPU and waiting for one, which
# tells a slow start from a busy machine.
# Usage: bench/startup.sh [RUNS] [BUILD_DIR]    (defaults: 10, build)
# Extra environment for the program can be given as usual, e.g.
#   QT_XCB_GL_INTEGRATION=none bench/startup.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-10}
build=${2:-$here/../build}
probe=$build/tools/x11_probe
program=$build/ketralune
[[ -x $probe ]] || { echo "missing $probe: build with the tests on (the default)" >&2; exit 1; }
[[ -x $program ]] || { echo "missing $program" >&2; exit 1; }

# shellcheck source=scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
xvfb_start

results=$(mktemp)
# One start first, not counted: it fills the page cache and fontconfig's
# caches as any earlier start on a real machine would have.
"$probe" --timeout 20 -- "$program" >/dev/null 2>&1 || true
for ((i = 1; i <= runs; i++)); do
  "$probe" --timeout 20 --hold 2000 -- "$program" 2>/dev/null | tee -a "$results"
done

awk -v runs="$runs" '
  function stats(key, label, scale, unit,    a, n, i, j, t) {
    n = 0
    for (i = 1; i <= NR; i++) a[++n] = v[i, key] / scale
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    med = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    printf "%-26s median %7.1f  max %7.1f  min %7.1f %s\n", label, med, a[n], a[1], unit
  }
  {
    for (f = 1; f <= NF; f++) { split($f, kv, "="); v[NR, kv[1]] = kv[2] }
    if (v[NR, "exit_code"] != 0) failed++
  }
  END {
    printf "\n%d runs\n", NR
    stats("mapped_ms", "exec to window mapped", 1, "ms   (goal < 60)")
    stats("cpu_ms", "  of which on a CPU", 1, "ms")
    stats("runq_ms", "  waiting for a CPU", 1, "ms")
    stats("rss_mapped_kib", "VmRSS once mapped", 1024, "MiB  (goal < 35)")
    stats("rss_held_kib", "VmRSS 2 s later", 1024, "MiB  (goal < 35)")
    stats("exit_ms", "close to exit", 1, "ms")
    if (failed) printf "%d runs did not exit with 0\n", failed
  }' "$results"
rm -f "$results"
