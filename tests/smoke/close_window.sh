#!/usr/bin/env bash
# Starts the real program on a virtual display of its own, closes its window
# the way the close button of a window manager does, and expects exit code 0.
# Usage: close_window.sh X11_PROBE PROGRAM
set -euo pipefail
probe=$1
program=$2

dir=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display and say when it is ready,
# so tests running side by side never race for one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for ((i = 0; i < 200; i++)); do
  [[ -s $dir/display ]] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    cat "$dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
read -r number <"$dir/display" || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$number

# The test run asks Qt for its headless platform; the program must open a real
# window here.
env -u QT_QPA_PLATFORM "$probe" --title Ketralune --timeout 20 -- "$program"
