#!/usr/bin/env bash
# A headless GNOME compositor (mutter) of its own, drawing its virtual
# monitor at 60 frames a second as a desktop does, for the tests of the
# timer's pacing at a compositor's full rate.
#   source scripts/mutter.sh; mutter_start   # sets WAYLAND_DISPLAY and MUTTER_PID, stops at exit
#   scripts/mutter.sh -- COMMAND [ARGS...]   # runs one command on a fresh compositor
# Each compositor has a runtime folder, a socket and a session bus of its own
# (mutter will not start without one), so runs side by side never share one.
# QT_QPA_PLATFORM is set to wayland and DISPLAY dropped, so that nothing
# falls back to X11 unseen. A command is skipped (exit status 77) where
# mutter or Qt's Wayland plugin is missing.

# shellcheck source=scripts/server.sh
source "$(dirname "${BASH_SOURCE[0]}")/server.sh"

mutter_start() {
  MUTTER_DIR=$(mktemp -d)
  chmod 700 "$MUTTER_DIR"
  # The bus ends with mutter; mutter's own process is the one to stop (or
  # to pause, as the tests do with weston's).
  # shellcheck disable=SC2016  # expanded by the inner shell
  XDG_RUNTIME_DIR=$MUTTER_DIR dbus-run-session -- sh -c 'echo $$ >"$0/pid" && exec "$@"' "$MUTTER_DIR" \
    mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display=wayland-ketralune \
    >"$MUTTER_DIR/log" 2>&1 &
  MUTTER_SESSION_PID=$!
  trap mutter_stop EXIT
  server_wait mutter "$MUTTER_SESSION_PID" "$MUTTER_DIR/log" mutter_ready || return 1
  MUTTER_PID=$(<"$MUTTER_DIR/pid")
  export MUTTER_PID XDG_RUNTIME_DIR=$MUTTER_DIR WAYLAND_DISPLAY=wayland-ketralune QT_QPA_PLATFORM=wayland
  # As on weston (scripts/weston.sh): no seat is taken for granted.
  export QT_IM_MODULE=none
  unset DISPLAY
}

# Its socket is open once its monitor is set up.
mutter_ready() {
  [[ -S $MUTTER_DIR/wayland-ketralune && -s $MUTTER_DIR/pid ]]
}

# mutter is stopped, and its session with its bus ends by itself (waited
# for 5 s at most).
mutter_stop() {
  local i
  if [[ -n ${MUTTER_SESSION_PID:-} ]]; then
    [[ ! -s $MUTTER_DIR/pid ]] || kill "$(<"$MUTTER_DIR/pid")" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
      kill -0 "$MUTTER_SESSION_PID" 2>/dev/null || break
      sleep 0.05
    done
  fi
  server_stop MUTTER_SESSION_PID MUTTER_DIR
  MUTTER_PID=
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  [[ ${1:-} == -- && $# -gt 1 ]] || { echo "usage: scripts/mutter.sh -- COMMAND [ARGS...]" >&2; exit 2; }
  shift
  # shellcheck source=scripts/packages.sh
  source "$(dirname "$0")/packages.sh"
  absent=$(missing_packages "${packages_wayland[@]}")
  [[ -z $absent ]] || { echo "scripts/mutter.sh: not installed: $absent" >&2; exit 77; }
  mutter_start
  "$@"
fi
