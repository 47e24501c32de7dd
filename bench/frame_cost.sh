#!/usr/bin/env bash
# Instructions per frame of the running window and of the bare 60 Hz window:
# a figure that, unlike CPU seconds, does not move with whatever else the
# machine is doing. Each program runs under callgrind on a virtual display;
# the counters are zeroed once it is up and running and dumped some seconds
# later, and the instructions of that stretch are divided by its repaints
# (calls of QWidgetRepaintManager::sync) and by its timer ticks.
# Needs valgrind (apt-get install valgrind).
# On Wayland (headless weston) the running window paints the compositor's
# frames, fewer than the bare window's timer ticks: the instructions of the
# whole stretch, every thread's, are then the figure to compare.
# Usage: bench/frame_cost.sh [BUILD_DIR] [x11|wayland]    (defaults: build, x11)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench
command -v valgrind >/dev/null || { echo "needs valgrind: apt-get install valgrind" >&2; exit 1; }
command -v callgrind_control >/dev/null || { echo "needs callgrind_control (valgrind)" >&2; exit 1; }

if [[ ${2:-x11} == wayland ]]; then
  # shellcheck source=scripts/weston.sh
  source "$here/../scripts/weston.sh"
  weston_start
else
  # shellcheck source=scripts/xvfb.sh
  source "$here/../scripts/xvfb.sh"
  xvfb_start
fi
work=$(mktemp -d)

# Start-up under valgrind takes several seconds on a busy machine; the
# stretch measured starts well after it (and after the start click and its
# repaints) and ends well before the program quits.
settle=10
stretch=6

measure() {
  local name=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/$name" "$@" $((settle + stretch + 4)) >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  callgrind_control -z "$pid" >/dev/null 2>&1
  sleep "$stretch"
  callgrind_control -d "$pid" >/dev/null 2>&1
  wait "$pid" || true
  local dumps=("$work/$name".*)
  local dump=${dumps[0]}
  awk -v name="$name" '
    # Names are written once as "(id) name", then as "(id)" alone.
    function id_of(text,    m) { return substr(text, 1, index(text, ")")) }
    /^c?fn=\(/ {
      text = substr($0, index($0, "=") + 1)
      id = id_of(text)
      if (length(text) > length(id)) names[id] = substr(text, length(id) + 2)
      callee = (substr($0, 1, 3) == "cfn") ? id : ""
      next
    }
    /^calls=/ {
      split(substr($0, 7), c, " ")
      if (callee != "" && names[callee] == "QWidgetRepaintManager::sync()") frames += c[1]
      if (callee != "" && names[callee] == "QTimer::timeout(QTimer::QPrivateSignal)") ticks += c[1]
      next
    }
    /^totals:/ { total = $2 }
    END {
      printf "%-12s instructions=%d frames=%d ticks=%d per_frame=%.0f per_tick=%.0f\n",
             name, total, frames, ticks, frames ? total / frames : 0, ticks ? total / ticks : 0
    }' "$dump"
}

measure app_running "$bench/app_cpu" | tee "$work/result"
measure bare_60hz "$bench/label_window" 16 | tee -a "$work/result"
awk '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); v[$1, kv[1]] = kv[2] } }
     END { if (v["bare_60hz", "per_frame"] > 0)
             printf "app_running / bare_60hz instructions per frame: %.2f (goal: at most 1)\n",
                    v["app_running", "per_frame"] / v["bare_60hz", "per_frame"]
           if (v["bare_60hz", "instructions"] > 0)
             printf "app_running / bare_60hz instructions over the stretch: %.2f\n",
                    v["app_running", "instructions"] / v["bare_60hz", "instructions"] }' "$work/result"
rm -rf "$work"
