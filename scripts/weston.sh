#!/usr/bin/env bash
# A headless Wayland compositor of its own, for the window tests and
# benchmarks on Qt's Wayland plugin.
#   source scripts/weston.sh; weston_start [WESTON_OPTION...]   # sets WAYLAND_DISPLAY and WESTON_PID, stops at exit
#   scripts/weston.sh [WESTON_OPTION...] -- COMMAND [ARGS...]   # runs one command on a fresh compositor
# Each compositor has a runtime folder and a socket of its own, so runs side
# by side never share one. Options go to weston (--scale=2, --width=...);
# --repaint-window=MS sets how long before each frame the compositor starts
# drawing it: the headless output draws a frame 16 ms after starting it, then
# waits for the next refresh less that window, so a smaller (down to -10)
# window means fewer frames a second. QT_QPA_PLATFORM is set to wayland and
# DISPLAY dropped, so that nothing falls back to X11 unseen. A command is
# skipped (exit status 77) where weston or Qt's Wayland plugin is missing.

# shellcheck source=scripts/server.sh
source "$(dirname "${BASH_SOURCE[0]}")/server.sh"

weston_start() {
  local options=() repaint_window=7 option
  for option in "$@"; do
    case $option in
      --repaint-window=*) repaint_window=${option#*=} ;;
      *) options+=("$option") ;;
    esac
  done
  WESTON_DIR=$(mktemp -d)
  chmod 700 "$WESTON_DIR"
  printf '[core]\nrepaint-window=%s\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff808080\n' \
    "$repaint_window" >"$WESTON_DIR/weston.ini"
  # In a session of its own: a test stops the compositor for a while (SIGSTOP),
  # and the kernel hangs up a stopped process whose process group another
  # process's exit leaves orphaned, as it is where the tests run as a
  # background job whose shell has gone. setsid keeps the process id.
  XDG_RUNTIME_DIR=$WESTON_DIR setsid weston --backend=headless-backend.so --socket=wayland-ketralune \
    --config="$WESTON_DIR/weston.ini" --width=1280 --height=1024 "${options[@]}" \
    >"$WESTON_DIR/log" 2>&1 &
  export WESTON_PID=$!
  trap weston_stop EXIT
  server_wait weston "$WESTON_PID" "$WESTON_DIR/log" weston_ready || return 1
  export XDG_RUNTIME_DIR=$WESTON_DIR WAYLAND_DISPLAY=wayland-ketralune QT_QPA_PLATFORM=wayland
  # The headless compositor has no seat, and Qt 6.4's Wayland input method
  # takes the seat for granted at the first key a test sends (it crashes):
  # none is loaded. The tests give input-method text to the widgets directly.
  export QT_IM_MODULE=none
  unset DISPLAY
}

# Its socket is open and it has set up its shell and output.
weston_ready() {
  [[ -S $WESTON_DIR/wayland-ketralune ]] && grep -q "launching\|desktop-shell\|Output" "$WESTON_DIR/log"
}

weston_stop() {
  server_stop WESTON_PID WESTON_DIR
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  weston_options=()
  while (($#)) && [[ $1 != -- ]]; do
    weston_options+=("$1")
    shift
  done
  (($# > 1)) || { echo "usage: scripts/weston.sh [WESTON_OPTION...] -- COMMAND [ARGS...]" >&2; exit 2; }
  shift
  # Without them the command is skipped (ctest's SKIP_RETURN_CODE), not
  # failed: scripts/test's wayland stage installs them.
  # shellcheck source=scripts/packages.sh
  source "$(dirname "$0")/packages.sh"
  absent=$(missing_packages "${packages_wayland[@]}")
  [[ -z $absent ]] || { echo "scripts/weston.sh: not installed: $absent" >&2; exit 77; }
  weston_start "${weston_options[@]}"
  "$@"
fi
