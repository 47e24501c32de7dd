# shellcheck shell=bash
# Sourced by the window CPU benchmarks (bench/cpu.sh, bench/wayland_cpu.sh):
#   bench_arguments DEFAULT_SECONDS DEFAULT_ROUNDS [SECONDS] [BUILD_DIR] [ROUNDS]
# sets seconds, rounds and bench (BUILD_DIR/bench, by default build/bench),
# and ends the run at once where that build has no benchmark programs.
#   bench_programs DIR
# does the latter alone, for a build given otherwise.

bench_programs() {
  local program
  for program in app_cpu label_window; do
    [[ -x $1/$program ]] || { echo "missing $1/$program: build with -DKETRALUNE_BENCH=ON" >&2; exit 1; }
  done
}

bench_arguments() {
  local default_seconds=$1 default_rounds=$2
  shift 2
  # Read by the script that sources this.
  # shellcheck disable=SC2034
  seconds=${1:-$default_seconds}
  bench=${2:-$(dirname "${BASH_SOURCE[0]}")/../build}/bench
  # shellcheck disable=SC2034
  rounds=${3:-$default_rounds}
  bench_programs "$bench"
}
