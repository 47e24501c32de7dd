#!/usr/bin/env bash
# The time a record holds against the moment of the click (click_staleness),
# on an idle machine and again with two cores kept busy: a program that is
# not scheduled at once must still record the time of the click, not of the
# last frame. The busy loops are bounded in time and stopped at the end.
# Usage: bench/click_staleness.sh [CLICKS] [SEED] [BUILD_DIR]   (defaults: 500, 1, build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
clicks=${1:-500}
seed=${2:-1}
build=${3:-$here/../build}
program=$build/bench/click_staleness
[[ -x $program ]] || { echo "missing $program: build with -DKETRALUNE_BENCH=ON" >&2; exit 1; }

busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT

echo "== idle"
"$here/../scripts/xvfb.sh" "$program" "$clicks" "$seed"

echo "== two busy cores"
for _ in 1 2; do
  timeout 600 bash -c 'while :; do :; done' &
  busy+=($!)
done
"$here/../scripts/xvfb.sh" "$program" "$clicks" "$seed"
stop_busy
