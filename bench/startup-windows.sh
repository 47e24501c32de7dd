#!/usr/bin/env bash
# Start-up of the Windows program under wine beside the Linux program, on one
# virtual display, measured the same way: the X11 probe of the Linux build
# times exec to the window mapped (wine's windows are X windows too), then
# closes it as a window manager does and expects exit code 0. Runs alternate
# between the two, so a busy machine weighs on both alike.
# Wine's server and services are started once before (as on a desktop where
# wine already runs); a cold prefix is not what is measured.
# Usage: bench/startup-windows.sh [RUNS] [LINUX_BUILD] [WINDOWS_BUILD]
#   (defaults: 10, build, build-windows/x86_64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-10}
linux=${2:-$here/../build}
windows=${3:-$here/../build-windows/x86_64}
probe=$linux/tools/x11_probe
[[ -x $probe ]] || { echo "missing $probe: build the Linux tests" >&2; exit 1; }
[[ -x $linux/ketralune ]] || { echo "missing $linux/ketralune" >&2; exit 1; }
[[ -f $windows/ketralune.exe ]] || { echo "missing $windows/ketralune.exe" >&2; exit 1; }

# shellcheck source=scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
xvfb_start
# A prefix of its own, with wine's windows as a desktop has them: the probe
# closes the window as a window manager does.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX KETRALUNE_WINE_MANAGED=1
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; rm -rf "$WINEPREFIX"; xvfb_stop' EXIT
"$here/../scripts/wine-run" wineboot >/dev/null 2>&1

linux_results=$(mktemp)
wine_results=$(mktemp)
# One start of each first, not counted: caches filled, wine's services up.
"$probe" --timeout 30 -- "$linux/ketralune" >/dev/null 2>&1 || true
"$probe" --timeout 30 -- "$here/../scripts/wine-run" "$windows/ketralune.exe" >/dev/null 2>&1 || true
for ((i = 1; i <= runs; i++)); do
  "$probe" --timeout 30 -- "$linux/ketralune" 2>/dev/null >>"$linux_results" || echo "linux run $i failed" >&2
  "$probe" --timeout 30 -- "$here/../scripts/wine-run" "$windows/ketralune.exe" 2>/dev/null >>"$wine_results" \
    || echo "wine run $i failed" >&2
done

median() {
  awk -v key="$1" '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); if (kv[1] == key) a[++n] = kv[2] } }
    END { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
          if (!n) { print "n/a"; exit }
          printf "%.1f (min %.1f, max %.1f, %d runs)", n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2, a[1], a[n], n }' "$2"
}
echo "exec to window mapped, ms"
echo "  Linux (Qt):          $(median mapped_ms "$linux_results")"
echo "  Windows x86_64/wine: $(median mapped_ms "$wine_results")"
echo "close to exit, ms"
echo "  Linux (Qt):          $(median exit_ms "$linux_results")"
echo "  Windows x86_64/wine: $(median exit_ms "$wine_results")"
rm -f "$linux_results" "$wine_results"
