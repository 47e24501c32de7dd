#!/usr/bin/env bash
# What a running clock costs a screen reader: the name changes the program
# sends on the accessibility bus each second, and the CPU Orca spends on
# them, with the clock running and standing, for each build named. Runs in
# the session of tests/assistive/session.sh (Orca, speaking into a log).
#   bench/assistive_events.sh [SECONDS=10] KETRALUNE...
# e.g. bench/assistive_events.sh 10 build-test/ketralune /tmp/ketralune-before
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${SPEECH_LOG:-} ]]; then
  # shellcheck source=scripts/packages.sh
  source "$here/../scripts/packages.sh"
  need_packages "${packages_assistive[@]}"
  exec "$here/../tests/assistive/session.sh" "$0" "$@"
fi

seconds=10
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
(($#)) || { echo "usage: bench/assistive_events.sh [SECONDS=10] KETRALUNE..." >&2; exit 2; }
orca_pid=${ORCA_PID:?run it through tests/assistive/session.sh}
bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')

# Until the phrase is in the speech log after byte MARK, 20 s at most.
wait_said() {  # MARK PHRASE
  local deadline=$((SECONDS + 20))
  until tail -c +$(($1 + 1)) "$SPEECH_LOG" | grep -qF -- "$2"; do
    ((SECONDS < deadline)) || { echo "never heard: $2" >&2; return 1; }
    sleep 0.1
  done
}

cpu_ticks() {  # PID: user + system clock ticks
  local stat fields
  stat=$(<"/proc/$1/stat")
  read -ra fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

# Name changes a second on the bus and Orca's share of a core, over SECONDS.
measure() {  # LABEL
  local log before after
  log=$(mktemp)
  before=$(cpu_ticks "$orca_pid")
  timeout "$seconds" dbus-monitor --address "$bus" \
    "type='signal',interface='org.a11y.atspi.Event.Object',member='PropertyChange'" >"$log" 2>/dev/null || true
  after=$(cpu_ticks "$orca_pid")
  awk -v label="$1" -v s="$seconds" -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    '/string "accessible-name"/ { n++ }
     END { printf "  %-9s %8.1f name changes/s   Orca %5.1f %% of a core\n", label, n / s, 100 * ticks / hz / s }' "$log"
  rm -f "$log"
}

for app in "$@"; do
  echo "$app"
  mark=$(stat -c %s "$SPEECH_LOG")
  "$app" >/dev/null 2>&1 &
  app_pid=$!
  wait_said "$mark" "start push button"
  xdotool key space
  measure running
  xdotool key space
  measure standing
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
done
