#!/usr/bin/env bash
# CPU cost of the running clock, beside plain Qt windows, on one virtual display
# with a real window manager (openbox), visible and minimised:
#   app_running            the real window, clock running, visible
#   app_running_minimized  the same, minimised
#   app_idle               the real window, clock standing
#   bare_60hz              a bare window repainting four labels from a 16 ms timer
#   bare_60hz_minimized    the same, minimised
#   naive_1ms              a naive window setting the labels from a 1 ms timer
# Each runs SECONDS, ROUNDS times, all taking turns (each round starting one
# further on, so that none always follows the same one); medians are printed.
# cpu_s is the program's own CPU time, xserver_cpu_s what the X server spent
# in the same stretch (read by the program itself from the server's
# /proc/PID/task/*/schedstat at the stretch's ends, so the server's work for
# the program's start-up and exit is left out), total_cpu_s the two together.
# wakeups_per_s: the program's voluntary context switches (all its threads);
# paints_per_s: paints of the milliseconds label, that is updates of the
# display; exposed: whether the window could be seen at the end (0 for a
# minimised run that really left the screen).
# Usage: bench/cpu.sh [SECONDS] [BUILD_DIR] [ROUNDS]    (defaults: 20, build, 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/common.sh
source "$here/common.sh"
bench_arguments 20 3 "$@"

# The window manager is the benchmark's own need, not the build's.
# shellcheck source=scripts/packages.sh
source "$here/../scripts/packages.sh"
need_packages "${packages_window_manager[@]}"

# shellcheck source=scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
xvfb_start
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
results=$(mktemp)
errors=$(mktemp)
trap 'kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; rm -f "$results" "$errors"; xvfb_stop' EXIT
for ((i = 0; i < 200; i++)); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
wmctrl -m >/dev/null 2>&1 || { echo "openbox did not start" >&2; exit 1; }
# openbox answers before it has finished starting; a window mapped in that
# moment may be left unexposed.
sleep 1
export BENCH_XSERVER_PID=$XVFB_PID

declare -A commands=(
  [app_running]="$bench/app_cpu $seconds"
  [app_running_minimized]="$bench/app_cpu --minimized $seconds"
  [app_idle]="$bench/app_cpu --idle $seconds"
  [bare_60hz]="$bench/label_window 16 $seconds"
  [bare_60hz_minimized]="$bench/label_window --minimized 16 $seconds"
  [naive_1ms]="$bench/label_window 1 $seconds"
)
order=(app_running bare_60hz app_running_minimized bare_60hz_minimized naive_1ms app_idle)

bench_keep() {
  if [[ $1 != *minimized && $2 == *exposed=0* ]]; then
    echo "$1: its window was not on the screen at the end; left out" >&2
    return 1
  fi
}
bench_take_turns "${order[@]}"

echo
awk -v seconds="$seconds" -v rounds="$rounds" -f "$here/medians.awk" -f /dev/stdin "$results" <<'EOF'
  function compare(app, bare, goal,    i) {
    printf "%s / %s: cpu %s, xserver %s, total %s%s\n", app, bare,
           ratio(median(app, "cpu_s"), median(bare, "cpu_s")),
           ratio(median(app, "xserver_cpu_s"), median(bare, "xserver_cpu_s")),
           ratio(median(app, "total_cpu_s"), median(bare, "total_cpu_s")), goal
    printf "  total round by round:"
    for (i = 1; i <= rounds; i++)
      printf " %s", ratio(v[app, "total_cpu_s", i], v[bare, "total_cpu_s", i])
    printf "\n"
  }
  {
    delete field
    for (f = 1; f <= NF; f++) { split($f, kv, "="); field[kv[1]] = kv[2] }
    field["xserver_cpu_s"] = field["stretch_xserver_cpu_s"]
    field["total_cpu_s"] = field["cpu_s"] + field["xserver_cpu_s"]
    name = field["program"]; r = ++count[name]
    if (!(name in seen)) { seen[name] = 1; names[++k] = name }
    for (key in field) v[name, key, r] = field[key]
  }
  END {
    printf "medians of %d runs of %s s each, under openbox\n", rounds, seconds
    printf "%-22s %8s %14s %12s %13s %12s %14s %8s\n", "program", "cpu_s", "xserver_cpu_s", "total_cpu_s",
           "paints_per_s", "texts_per_s", "wakeups_per_s", "exposed"
    for (i = 1; i <= k; i++) {
      n = names[i]
      printf "%-22s %8.3f %14.3f %12.3f %13.2f %12.2f %14.1f %8s\n", n, median(n, "cpu_s"), median(n, "xserver_cpu_s"),
             median(n, "total_cpu_s"), median(n, "paints_per_s"), median(n, "texts_per_s"),
             median(n, "wakeups_per_s"), median(n, "exposed")
    }
    compare("app_running", "bare_60hz", " (goal: total at most 0.8)")
    compare("app_running_minimized", "bare_60hz_minimized", "")
    hz = median("app_running", "screen_hz")
    if (hz > 0) printf "app_running paints per second / screen refresh %.2f Hz: %.3f (goal: 1 within 0.01)\n",
                       hz, median("app_running", "paints_per_s") / hz
    printf "app_running_minimized wake-ups per second: %.1f (goal: 0)\n", median("app_running_minimized", "wakeups_per_s")
    printf "app_idle cpu over %s s: %.3f s\n", seconds, median("app_idle", "cpu_s")
  }
EOF
