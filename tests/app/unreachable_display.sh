#!/usr/bin/env bash
# A display that is named but cannot be opened (a stale session, a closed
# forwarding) is explained in at most two lines and ends with exit code 1:
# no abort, no core dump, no advice to reinstall.
# Usage: unreachable_display.sh PROGRAM
set -uo pipefail
program=$1

# A local display number with no server behind it, and a TCP one on a port
# nothing listens on.
number=150
while [[ -e /tmp/.X11-unix/X$number ]]; do ((number++)); done
status=0
for display in ":$number" "127.0.0.1:$number"; do
  output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1)
  code=$?
  lines=$(printf '%s\n' "$output" | wc -l)
  if ((code != 1)) || ((lines > 2)) || [[ $output != *"cannot open the display \"$display\""* ]] \
     || [[ $output == *Reinstall* ]]; then
    echo "DISPLAY=$display: exit code $code, $lines lines:" >&2
    printf '%s\n' "$output" >&2
    status=1
  fi
done
exit "$status"
