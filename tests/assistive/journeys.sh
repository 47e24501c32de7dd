#!/usr/bin/env bash
# What a screen reader user hears of the program, journey by journey: Orca on
# the session of tests/assistive/session.sh, the keys pressed as a user
# presses them, and each journey checking what Orca said after each key.
#   tests/assistive/session.sh tests/assistive/journeys.sh KETRALUNE [JOURNEY...]
# Each journey starts the program afresh; a failure shows what was said.
set -euo pipefail

app=${1:?usage: journeys.sh KETRALUNE [JOURNEY...]}
shift
: "${SPEECH_LOG:?run it through tests/assistive/session.sh}"

app_pid=
mark=0
failures=0
journey=

# What was said since the last key, on one line.
said() {
  tail -c +$((mark + 1)) "$SPEECH_LOG" | tr '\n' ' '
}

fail() {
  echo "FAIL $journey: $*" >&2
  echo "  said since the key: $(said)" >&2
  echo "  the speech log's tail:" >&2
  tail -n 15 "$SPEECH_LOG" | sed 's/^/    /' >&2
  return 1
}

# Presses the keys (xdotool's names) as one stroke; what is said from here on
# is what the next checks read.
press() {  # KEY...
  mark=$(stat -c %s "$SPEECH_LOG")
  also_press "$@"
}

# The same, with the checks still reading from the key before.
also_press() {  # KEY...
  xdotool key --clearmodifiers "$@"
}

# Waits, 10 s at most, until each phrase has been said since the last key, in
# this order.
hear() {  # PHRASE...
  local deadline=$((SECONDS + 10)) pattern="" phrase
  for phrase in "$@"; do
    pattern+="$(printf '%s' "$phrase" | sed 's/[][\.*^$/]/\\&/g').*"
  done
  until said | grep -q -- "$pattern"; do
    ((SECONDS < deadline)) || { fail "never heard: $*"; return 1; }
    sleep 0.1
  done
}

# Nothing matching the pattern (grep -E) has been said since the last key.
not_said() {  # PATTERN WHAT
  if said | grep -qE -- "$1"; then
    fail "heard $2"
    return 1
  fi
}

start_app() {
  mark=$(stat -c %s "$SPEECH_LOG")
  "$app" >"$home/app.log" 2>&1 &
  app_pid=$!
  hear "start push button"
}

stop_app() {
  [[ -n $app_pid ]] || return 0
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# Types a name into the field and adds it; the focus ends in the field, as
# the add journey hears.
add_record() {  # NAME
  press type "$1"
  press Tab
  hear "add push button"
  press space
  hear "data name"
}

journey_start_stop() {
  start_app
  press space
  hear "stop"
  # The running clock says nothing: asked where the user is, the next thing
  # said is the button.
  press KP_Enter
  hear "stop push button"
  not_said '[0-9]{2}' "the clock"
  press space
  hear "start"
}

journey_add() {
  start_app
  press Tab
  hear "data name" "text"
  press type ab
  press Tab
  hear "add push button"
  press space
  hear "data name" "text"
}

journey_list_names_its_record() {
  start_app
  press Tab
  hear "data name"
  add_record ab
  press Tab
  hear "add push button"
  press Tab
  hear "records" "List with 1 item" "none selected"
  press Down
  hear "ab"
  press KP_Enter
  hear "ab" "1 of 1"
  press Tab
  hear "delete push button"
  press shift+Tab
  hear "records" "ab"
  press Up
  press KP_Enter
  hear "ab" "1 of 1"
}

journey_up_stays_on_the_button() {
  start_app
  press Tab
  hear "data name"
  add_record a
  add_record b
  press Tab
  press Tab
  hear "records" "List with 2 items"
  press End
  hear " b"
  press Tab
  hear "delete push button"
  press Tab
  hear "up push button"
  press space
  # Asked where the user is, Orca names the button; and until the focus
  # moves on to down (after whatever up made the program tell), no record
  # was said.
  also_press KP_Enter
  hear "up push button"
  also_press Tab
  hear "up push button" "down push button"
  not_said ':[0-9]{3}' "a record"
  press shift+Tab
  hear "up push button"
  press shift+Tab
  press shift+Tab
  hear "records" " b"
  press KP_Enter
  hear " b" "1 of 2"
}

journey_delete() {
  start_app
  press Tab
  hear "data name"
  add_record a
  press Tab
  press Tab
  press Down
  hear " a"
  press Tab
  hear "delete push button"
  press space
  hear "data name" "text"
}

journey_title() {
  start_app
  press Insert+KP_Enter
  hear "Ketralune"
}

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
all=(start_stop add list_names_its_record up_stays_on_the_button delete title)
(($#)) || set -- "${all[@]}"
for journey in "$@"; do
  if ! declare -F "journey_$journey" >/dev/null; then
    echo "no journey '$journey': ${all[*]}" >&2
    exit 2
  fi
  # In a subshell of its own, which stops its program however it ends; not
  # in a condition, where a failing step would not end it.
  set +e
  (
    set -e
    trap stop_app EXIT
    "journey_$journey"
  )
  status=$?
  set -e
  if ((status == 0)); then
    echo "ok   $journey"
  else
    failures=$((failures + 1))
  fi
done
((failures == 0))
