#!/usr/bin/env bash
# CPU cost of the running clock on a headless Wayland compositor (weston),
# beside the bare Qt window repainting four labels from a 16 ms timer on the
# same compositor, both again on a desktop's compositor drawing its full 60
# frames a second (mutter), and on a virtual X display, in one run:
#   wayland_app   wayland_bare   mutter_app   mutter_bare   x11_app   x11_bare
# Each runs SECONDS, ROUNDS times, all taking turns (each round starting one
# further on); medians and the ratios round by round are printed. cpu_s is the
# program's own CPU time, server_cpu_s what the compositor or the X server
# spent in the same stretch, threads_cpu_s the part of cpu_s spent outside the
# main thread (by the display plugin's threads: Qt's Wayland plugin reads the
# compositor's messages on two threads of its own), paints_per_s the paints of
# the milliseconds label.
# Each compositor draws a frame on its own clock (weston about 39 a second by
# default, see scripts/weston.sh; mutter 60), which the running clock follows;
# the bare window paints on its timer whatever the compositor asks. Given another build
# (BEFORE_DIR, e.g. of the main branch), its running clock takes its turns on
# both compositors too, as wayland_before and mutter_before, for a comparison
# in the same run.
# Usage: bench/wayland_cpu.sh [SECONDS] [BUILD_DIR] [ROUNDS] [BEFORE_DIR]    (defaults: 5, build, 5, none)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/common.sh
source "$here/common.sh"
bench_arguments 5 5 "$@"
before=${4:+$4/bench}
[[ -z $before ]] || bench_programs "$before"

# shellcheck source=scripts/packages.sh
source "$here/../scripts/packages.sh"
need_packages "${packages_wayland[@]}" "${packages_display[@]}"

# The servers for the whole run. The Wayland ones are started after the X
# one: their scripts take DISPLAY away, which the X runs are given back; mutter
# before weston, whose runtime folder the other Wayland runs keep.
# shellcheck source=scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
# shellcheck source=scripts/mutter.sh
source "$here/../scripts/mutter.sh"
# shellcheck source=scripts/weston.sh
source "$here/../scripts/weston.sh"
xvfb_start
x_display=$DISPLAY
mutter_start
mutter_runtime=$XDG_RUNTIME_DIR
weston_start
results=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$results" "$errors"; weston_stop; mutter_stop; xvfb_stop' EXIT

bench_run() {
  local name=$1
  shift
  if [[ $name == wayland_* ]]; then
    BENCH_XSERVER_PID=$WESTON_PID QT_QPA_PLATFORM=wayland "$@"
  elif [[ $name == mutter_* ]]; then
    BENCH_XSERVER_PID=$MUTTER_PID XDG_RUNTIME_DIR=$mutter_runtime QT_QPA_PLATFORM=wayland "$@"
  else
    BENCH_XSERVER_PID=$XVFB_PID DISPLAY=$x_display QT_QPA_PLATFORM=xcb "$@"
  fi
}

declare -A commands=(
  [wayland_app]="$bench/app_cpu $seconds"
  [wayland_bare]="$bench/label_window 16 $seconds"
  [mutter_app]="$bench/app_cpu $seconds"
  [mutter_bare]="$bench/label_window 16 $seconds"
  [x11_app]="$bench/app_cpu $seconds"
  [x11_bare]="$bench/label_window 16 $seconds"
)
order=(wayland_app wayland_bare mutter_app mutter_bare x11_app x11_bare)
if [[ -n $before ]]; then
  commands[wayland_before]="$before/app_cpu $seconds"
  commands[mutter_before]="$before/app_cpu $seconds"
  order+=(wayland_before mutter_before)
fi

bench_take_turns "${order[@]}"

echo
awk -v seconds="$seconds" -v rounds="$rounds" -f "$here/medians.awk" -f /dev/stdin "$results" <<'EOF'
  function compare(app, bare, goal,    i) {
    printf "%s / %s: cpu %s, user %s, server %s%s\n", app, bare, ratio(median(app, "cpu_s"), median(bare, "cpu_s")),
           ratio(median(app, "user_s"), median(bare, "user_s")), ratio(median(app, "server_cpu_s"), median(bare, "server_cpu_s")), goal
    printf "  cpu round by round:"
    for (i = 1; i <= rounds; i++) printf " %s", ratio(v[app, "cpu_s", i], v[bare, "cpu_s", i])
    printf "\n  user round by round:"
    for (i = 1; i <= rounds; i++) printf " %s", ratio(v[app, "user_s", i], v[bare, "user_s", i])
    printf "\n"
  }
  {
    delete field
    for (f = 1; f <= NF; f++) { split($f, kv, "="); field[kv[1]] = kv[2] }
    field["server_cpu_s"] = field["stretch_xserver_cpu_s"]
    if ("main_thread_cpu_s" in field) field["threads_cpu_s"] = field["cpu_s"] - field["main_thread_cpu_s"]
    name = field["name"]; r = field["round"]
    for (key in field) v[name, key, r] = field[key]
  }
  END {
    printf "medians of %d runs of %s s each\n", rounds, seconds
    printf "%-14s %8s %8s %8s %14s %13s %13s %14s\n", "program", "cpu_s", "user_s", "system_s", "threads_cpu_s",
           "server_cpu_s", "paints_per_s", "wakeups_per_s"
    count = split("wayland_app wayland_bare mutter_app mutter_bare x11_app x11_bare", names, " ")
    if (("wayland_before", "cpu_s", 1) in v) { names[++count] = "wayland_before"; names[++count] = "mutter_before" }
    for (i = 1; i <= count; i++) {
      n = names[i]
      printf "%-14s %8.3f %8.3f %8.3f %14.3f %13.3f %13.2f %14.1f\n", n, median(n, "cpu_s"), median(n, "user_s"),
             median(n, "system_s"), median(n, "threads_cpu_s"), median(n, "server_cpu_s"), median(n, "paints_per_s"),
             median(n, "wakeups_per_s")
    }
    goal = " (goal: cpu at most 0.5)"
    compare("wayland_app", "wayland_bare", goal)
    compare("mutter_app", "mutter_bare", goal)
    compare("x11_app", "x11_bare", goal)
    if (count > 6) {
      compare("wayland_before", "wayland_bare", goal)
      compare("wayland_app", "wayland_before", "")
      compare("mutter_before", "mutter_bare", goal)
      compare("mutter_app", "mutter_before", "")
    }
  }
EOF
