#!/usr/bin/env bash
# How often the Windows program wakes under wine: its clock running in
# sight, running minimised, and standing. Counts the voluntary context
# switches of every thread of the program, and of wine's server for its
# prefix (each message posted or waited for is a request to it), over a
# stretch the program marks (bench/win32/Wakeups.cpp), beside its clock's
# ticks a second. Several Windows builds can be given, to compare them in
# one run (say, before and after a change); their runs alternate, so a busy
# machine weighs on each alike.
# Usage: bench/wakeups-windows.sh [SECONDS=10] [ROUNDS=3] [WINDOWS_BUILD...]
#   (default Windows build: build-windows/x86_64, configured with -DKETRALUNE_BENCH=ON)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-10}
rounds=${2:-3}
shift 2 || true
builds=("$@")
((${#builds[@]})) || builds=("$here/../build-windows/x86_64")
for build in "${builds[@]}"; do
  [[ -f $build/bench/app_wakeups.exe ]] || { echo "missing $build/bench/app_wakeups.exe" >&2; exit 1; }
done

# shellcheck source=bench/wine-bench.sh
source "$here/wine-bench.sh"
# shellcheck disable=SC2119 # no files of its own to remove
wine_bench_start

# The process named NAME (a pattern) that runs on this prefix, this script's.
process_on_prefix() {  # NAME
  local pid
  for pid in $(pgrep -x "$1" || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return
    fi
  done
}

# Voluntary context switches of every thread of a process so far.
switches() {  # PID
  [[ -n $1 ]] || { echo 0; return; }
  awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' /proc/"$1"/task/*/status 2>/dev/null || echo 0
}

# One run: prints "program=W/s server=W/s ticks=T/s".
measure() {  # BUILD [FLAG]
  local fifo pid server line ticks=0 a=0 b=0 sa=0 sb=0 t0=0 t1=0 fd
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$here/../scripts/wine-run" "$1/bench/app_wakeups.exe" ${2:+"$2"} "$seconds" >"$fifo" 2>/dev/null &
  local runner=$!
  exec {fd}<"$fifo"
  while IFS= read -r -u "$fd" line; do
    line=${line%$'\r'}
    case $line in
      start)
        pid=$(process_on_prefix app_wakeups.exe)
        server=$(process_on_prefix 'wineserver(64)?')
        t0=$(date +%s.%N); a=$(switches "$pid"); sa=$(switches "$server") ;;
      ticks_per_s=*)
        ticks=${line%% *}; ticks=${ticks#*=} ;;
      end)
        b=$(switches "$pid"); sb=$(switches "$server"); t1=$(date +%s.%N) ;;
    esac
  done
  exec {fd}<&-
  wait "$runner" || echo "a run of $1 failed" >&2
  rm -f "$fifo"
  awk -v a="$a" -v b="$b" -v sa="$sa" -v sb="$sb" -v t0="$t0" -v t1="$t1" -v ticks="$ticks" \
    'BEGIN { d = t1 - t0; if (d <= 0) d = 1; printf "program=%.1f server=%.1f ticks=%s\n", (b - a) / d, (sb - sa) / d, ticks }'
}

modes=(running minimised standing)
declare -A flags=([running]="" [minimised]=--minimized [standing]=--idle)
declare -A results
# One run of each first, not counted: caches filled, wine's services up.
measure "${builds[0]}" >/dev/null
for ((i = 1; i <= rounds; i++)); do
  for mode in "${modes[@]}"; do
    for build in "${builds[@]}"; do
      results[$build/$mode]+="$(measure "$build" "${flags[$mode]}")"$'\n'
    done
  done
done

echo "per second, medians of $rounds runs of ${seconds} s"
for mode in "${modes[@]}"; do
  echo "$mode"
  for build in "${builds[@]}"; do
    text=${results[$build/$mode]}
    echo "  $build"
    echo "    program wake-ups: $(median program "$text")  wine server wake-ups: $(median server "$text")  ticks: $(median ticks "$text")"
  done
done
