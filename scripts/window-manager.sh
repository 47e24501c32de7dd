#!/usr/bin/env bash
# A virtual X display of its own with a window manager on it, for the tests
# of what a desktop's frame and workspaces do to the window.
#   source scripts/window-manager.sh; window_manager_start NAME   # sets DISPLAY, stops both at exit
#   scripts/window-manager.sh NAME -- COMMAND [ARGS...]           # runs one command under a fresh one
# NAME: openbox, kwin (KWin for X11) or mutter (GNOME's, on X11). Each keeps
# its settings in a folder of its own, so none reads the user's or another
# run's. A command is skipped (exit status 77) where the window manager is
# not installed: scripts/test installs them (packages_window_manager).

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

window_manager_start() {  # NAME
  local command
  case $1 in
    openbox) command=(openbox) ;;
    kwin) command=(kwin_x11 --replace) ;;
    mutter) command=(mutter --x11 --replace) ;;
    *) echo "window-manager.sh: no window manager called '$1'" >&2; return 2 ;;
  esac
  xvfb_start || return 1
  WM_DIR=$(mktemp -d)
  trap window_manager_stop EXIT
  # Two workspaces where the window manager reads them from its settings.
  printf '[Desktops]\nNumber=2\nRows=1\n' >"$WM_DIR/kwinrc"
  XDG_CONFIG_HOME=$WM_DIR XDG_CACHE_HOME=$WM_DIR XDG_DATA_HOME=$WM_DIR "${command[@]}" >"$WM_DIR/log" 2>&1 &
  WM_PID=$!
  server_wait "$1" "$WM_PID" "$WM_DIR/log" window_manager_ready || return 1
}

# It has said which window is its own (EWMH), the last thing each of these
# does before it manages windows.
window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

window_manager_stop() {
  server_stop WM_PID WM_DIR
  xvfb_stop
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  if (($# < 3)) || [[ $2 != -- ]]; then
    echo "usage: scripts/window-manager.sh NAME -- COMMAND [ARGS...]" >&2
    exit 2
  fi
  name=$1
  shift 2
  # shellcheck source=scripts/packages.sh
  source "$(dirname "$0")/packages.sh"
  declare -A package=([openbox]=openbox [kwin]=kwin-x11 [mutter]=mutter)
  absent=$(missing_packages "${package[$name]:-$name}" x11-utils)
  [[ -z $absent ]] || { echo "scripts/window-manager.sh: not installed: $absent" >&2; exit 77; }
  window_manager_start "$name"
  "$@"
fi
