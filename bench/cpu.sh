#!/usr/bin/env bash
# CPU cost of the running clock, beside two plain Qt windows, on one virtual
# display: the real window with its clock running (app_running) and standing
# (app_idle), a bare window repainting four labels at 60 Hz (bare_60hz) and a
# naive one setting them from a 1 ms timer (naive_1ms). Each runs SECONDS,
# ROUNDS times, the four taking turns (each round starting one further on, so
# that none always follows the same one); medians are printed.
# cpu_s is the program's own CPU time; xserver_cpu_s what the X server spent
# meanwhile, mostly putting the repainted pixels on the screen.
# Usage: bench/cpu.sh [SECONDS] [BUILD_DIR] [ROUNDS]    (defaults: 20, build, 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-20}
build=${2:-$here/../build}
rounds=${3:-3}
bench=$build/bench
for program in app_cpu label_window; do
  [[ -x $bench/$program ]] || { echo "missing $bench/$program: build with -DKETRALUNE_BENCH=ON" >&2; exit 1; }
done

source "$here/../scripts/xvfb.sh"
xvfb_start

declare -A commands=(
  [app_running]="$bench/app_cpu $seconds"
  [app_idle]="$bench/app_cpu --idle $seconds"
  [bare_60hz]="$bench/label_window 16 $seconds"
  [naive_1ms]="$bench/label_window 1 $seconds"
)
order=(app_running bare_60hz naive_1ms app_idle)
results=$(mktemp)

for ((round = 1; round <= rounds; round++)); do
  for ((turn = 0; turn < ${#order[@]}; turn++)); do
    name=${order[(round - 1 + turn) % ${#order[@]}]}
    before=$(xvfb_cpu)
    # shellcheck disable=SC2086
    line=$(${commands[$name]} 2>/dev/null | grep '^program=')
    after=$(xvfb_cpu)
    xserver=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", b - a }')
    echo "round=$round $line xserver_cpu_s=$xserver" | tee -a "$results"
  done
done

echo
awk -v seconds="$seconds" -v rounds="$rounds" '
  function median(name, key,    a, n, i, j, t) {
    n = 0
    for (i = 1; i <= rounds; i++) if ((name, key, i) in v) a[++n] = v[name, key, i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n ? (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2) : 0
  }
  {
    delete field
    for (f = 1; f <= NF; f++) { split($f, kv, "="); field[kv[1]] = kv[2] }
    name = field["program"]; r = ++count[name]
    if (!(name in seen)) { seen[name] = 1; names[++k] = name }
    for (key in field) v[name, key, r] = field[key]
  }
  END {
    printf "medians of %d runs of %s s each\n", rounds, seconds
    printf "%-12s %9s %14s %13s %12s %14s\n", "program", "cpu_s", "xserver_cpu_s", "paints_per_s", "texts_per_s", "wakeups_per_s"
    for (i = 1; i <= k; i++) {
      n = names[i]
      printf "%-12s %9.3f %14.2f %13.1f %12.1f %14.1f\n", n, median(n, "cpu_s"), median(n, "xserver_cpu_s"),
             median(n, "paints_per_s"), median(n, "texts_per_s"), median(n, "wakeups_per_s")
    }
    app = median("app_running", "cpu_s"); bare = median("bare_60hz", "cpu_s"); naive = median("naive_1ms", "cpu_s")
    if (bare > 0) printf "app_running / bare_60hz cpu: %.2f (goal: at most 1)\n", app / bare
    printf "  the same ratio round by round:"
    for (i = 1; i <= rounds; i++)
      if (v["bare_60hz", "cpu_s", i] > 0) printf " %.2f", v["app_running", "cpu_s", i] / v["bare_60hz", "cpu_s", i]
    printf "\n"
    if (naive > 0) printf "app_running / naive_1ms cpu: %.2f\n", app / naive
    printf "app_idle cpu over %s s: %.3f s\n", seconds, median("app_idle", "cpu_s")
  }' "$results"
rm -f "$results"
