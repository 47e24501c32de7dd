#!/usr/bin/env bash
# A virtual X display of its own, for the window tests and benchmarks.
#   source scripts/xvfb.sh; xvfb_start   # sets DISPLAY and XVFB_PID, stops at exit
#   scripts/xvfb.sh COMMAND [ARGS...]    # runs one command on a fresh display
# -displayfd lets the server pick a free display and say when it is ready, so
# runs side by side never race for one. Qt's headless platform would measure
# nothing real: QT_QPA_PLATFORM is dropped.

# shellcheck source=scripts/server.sh
source "$(dirname "${BASH_SOURCE[0]}")/server.sh"

xvfb_start() {
  XVFB_DIR=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XVFB_DIR/display" 2>"$XVFB_DIR/log" &
  XVFB_PID=$!
  trap xvfb_stop EXIT
  server_wait Xvfb "$XVFB_PID" "$XVFB_DIR/log" test -s "$XVFB_DIR/display" || return 1
  local number
  read -r number <"$XVFB_DIR/display" || { echo "Xvfb gave no display" >&2; return 1; }
  export DISPLAY=:$number
  unset QT_QPA_PLATFORM
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$XVFB_DIR}
}

xvfb_stop() {
  server_stop XVFB_PID XVFB_DIR
}

# CPU seconds the X server has used so far.
xvfb_cpu() {
  local stat fields
  stat=$(<"/proc/$XVFB_PID/stat")
  read -ra fields <<<"${stat##*) }"
  # utime and stime, fields 14 and 15 of the line, 12 and 13 after the name.
  awk -v u="${fields[11]}" -v s="${fields[12]}" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", (u + s) / hz }'
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  (($#)) || { echo "usage: scripts/xvfb.sh COMMAND [ARGS...]" >&2; exit 2; }
  xvfb_start
  "$@"
fi
