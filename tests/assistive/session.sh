#!/usr/bin/env bash
# A desktop session for a screen reader user, all of it private to this run:
# a virtual display with a window manager (openbox), a session bus of its own
# with the accessibility bus on it, and Orca speaking through
# speech-dispatcher into a log instead of a sound card.
#   tests/assistive/session.sh [--no-reader] COMMAND [ARGS...]
# runs the command in it, with SPEECH_LOG naming the log of what was said
# (one text a line, as speech-dispatcher hands them on) and ORCA_PID Orca's
# process. ASSISTIVE_ORCA_DEBUG=FILE keeps Orca's debug log there (it slows
# Orca down). --no-reader: the display and the buses only, accessibility on
# in every Qt program (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), for tests that
# read what Qt tells the bridge. Every wait here has a deadline.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ASSISTIVE_SESSION:-} ]]; then
  usage="usage: tests/assistive/session.sh [--no-reader] COMMAND [ARGS...]"
  export ASSISTIVE_READER=1
  if [[ ${1:-} == --no-reader ]]; then
    ASSISTIVE_READER=
    shift
  fi
  (($#)) || { echo "$usage" >&2; exit 2; }
  # shellcheck source=scripts/xvfb.sh
  source "$here/../../scripts/xvfb.sh"
  xvfb_start
  export ASSISTIVE_SESSION=1
  status=0
  # The session bus's daemon says what it starts, on the same stream as the
  # command's errors: only its own lines are left out.
  # Orca runs once per user on the machine: started, it kills every other
  # (--replace) or refuses to start. In a process namespace of its own (root
  # only), it sees none but its own session's; sessions side by side, as the
  # tests run, each keep their own.
  isolate=()
  if [[ $(id -u) -eq 0 ]]; then
    isolate=(unshare --pid --fork --mount-proc)
  fi
  timeout --kill-after=10 "${ASSISTIVE_TIMEOUT:-600}" "${isolate[@]}" dbus-run-session -- "$0" "$@" \
    2> >(grep --line-buffered -v '^dbus-daemon\[' >&2) || status=$?
  exit "$status"
fi

# Inside the private session bus.
home=$(mktemp -d)
pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap stop EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SPEECH_LOG=$home/speech.log
: >"$SPEECH_LOG"

# speech-dispatcher opens a sound device even when its module plays nothing.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
# Every text goes to the log, one a line, as soon as it is said.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
LanguageDefaultModule "en" "log"
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/log.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $SPEECH_LOG"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "log"
CONF

# Until the command succeeds, 20 s at most; fails naming what it waited for.
wait_for() {  # WHAT COMMAND [ARGS...]
  local what=$1 deadline=$((SECONDS + 20))
  shift
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      echo "session: no $what in 20 s" >&2
      return 1
    fi
    sleep 0.1
  done
}

openbox --sm-disable >"$home/openbox.log" 2>&1 &
pids+=($!)
wait_for "window manager" wmctrl -m
# Asking for its address starts the accessibility bus (at-spi2-core's
# launcher, as a desktop session starts it).
wait_for "accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
export GTK_MODULES=gail:atk-bridge QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM
if [[ -z $ASSISTIVE_READER ]]; then
  "$@"
  exit
fi
speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
  >"$home/speechd.log" 2>&1 &
pids+=($!)
wait_for "speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
debug=()
[[ -z ${ASSISTIVE_ORCA_DEBUG:-} ]] || debug=(--debug-file="$ASSISTIVE_ORCA_DEBUG")
orca --replace "${debug[@]}" >"$home/orca.out" 2>&1 &
export ORCA_PID=$!
pids+=("$ORCA_PID")
wait_for "word from Orca" grep -q . "$SPEECH_LOG" || { cat "$home/orca.out" "$home/speechd.log" >&2; exit 1; }

"$@"
