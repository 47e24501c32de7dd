# shellcheck shell=bash
# Sourced by the window CPU benchmarks (bench/cpu.sh, bench/wayland_cpu.sh):
#   bench_arguments DEFAULT_SECONDS DEFAULT_ROUNDS [SECONDS] [BUILD_DIR] [ROUNDS]
# sets seconds, rounds and bench (BUILD_DIR/bench, by default build/bench),
# and ends the run at once where that build has no benchmark programs.
#   bench_programs DIR
# does the latter alone, for a build given otherwise.
#   bench_take_turns NAME...
# runs each program's command (${commands[NAME]}) ROUNDS times, all taking
# turns, each round starting one further on, so that what the machine does
# meanwhile falls on all alike.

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

# Each run goes through bench_run NAME COMMAND... (the script's own where it
# has one: a display to choose, say) and its "program=" line is kept in
# $results as "round=R name=NAME ..." unless bench_keep NAME LINE says no. A
# run that fails is left out of the medians, and said so, rather than ending
# the run; its errors are in $errors.
bench_take_turns() {
  local order=("$@") round turn name line
  for ((round = 1; round <= rounds; round++)); do
    for ((turn = 0; turn < ${#order[@]}; turn++)); do
      name=${order[(round - 1 + turn) % ${#order[@]}]}
      # shellcheck disable=SC2086,SC2154
      if line=$(bench_run "$name" ${commands[$name]} 2>"$errors" | grep '^program='); then
        if bench_keep "$name" "$line"; then
          echo "round=$round name=$name $line" | tee -a "$results"
        fi
      else
        echo "round=$round $name failed; its errors:" >&2
        tail -5 "$errors" >&2
      fi
    done
  done
}

bench_run() {
  shift
  "$@"
}

bench_keep() {
  return 0
}
