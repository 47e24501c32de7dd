#!/usr/bin/env bash
# Runs the input-method tests (BINARY) as a Japanese user types: on a virtual
# X display, in a session of their own (a private home and session bus) with
# ibus and its Mozc engine, as a user of their own, since Mozc's server will
# not run as root. Ends with 77 (skipped) where that cannot be had here.
# Usage: tests/input/check_input_method.sh BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The session itself, as that user, on its own bus (dbus-run-session).
if [[ ${1:-} == --session ]]; then
  binary=$2
  # Mozc's own engine, started in Japanese input rather than direct input.
  mkdir -p "$HOME/.config/mozc"
  cat >"$HOME/.config/mozc/ibus_config.textproto" <<'CONFIG'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONFIG
  ibus-daemon --xim --panel disable >"$HOME/ibus.log" 2>&1 &
  ibus_pid=$!
  trap 'kill "$ibus_pid" 2>/dev/null || true; wait "$ibus_pid" 2>/dev/null || true' EXIT
  # The daemon answers, then its engine is Mozc's: 20 s at most.
  for ((i = 0; i < 200; i++)); do
    ibus engine mozc-jp >/dev/null 2>&1 || true
    [[ $(ibus engine 2>/dev/null) == mozc-jp ]] && break
    kill -0 "$ibus_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ $(ibus engine 2>/dev/null) != mozc-jp ]]; then
    cat "$HOME/ibus.log" >&2
    echo "ibus did not come up with the Mozc engine" >&2
    exit 1
  fi
  KETRALUNE_INPUT_METHOD=ibus QT_IM_MODULE=ibus KETRALUNE_TEST_QPA=xcb "$binary"
  exit
fi

binary=${1:?usage: check_input_method.sh BINARY}
for tool in Xvfb dbus-run-session ibus-daemon ibus xdotool runuser useradd; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/test input installs what this needs)"
    exit 77
  fi
done
if [[ ! -x /usr/lib/ibus-mozc/ibus-engine-mozc ]]; then
  echo "skipped: ibus-mozc is missing (scripts/test input installs it)"
  exit 77
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: run as root, to start the session as a user of its own"
  exit 77
fi

user=ketralune-input
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
session=$(mktemp -d)
finish() {
  rm -rf "$session"
  xvfb_stop
}
xvfb_start
trap finish EXIT
mkdir -m 700 "$session/home" "$session/runtime"
chown "$user:" "$session/home" "$session/runtime"
chmod 755 "$session"

# Nothing of root's environment but the display: the user's own home, runtime
# folder and bus.
runuser -u "$user" -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" HOME="$session/home" \
  XDG_RUNTIME_DIR="$session/runtime" TMPDIR="$session/home" \
  timeout 180 dbus-run-session -- bash ${KETRALUNE_TRACE:+-x} "$here/check_input_method.sh" --session "$binary"
