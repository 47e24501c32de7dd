#!/usr/bin/env bash
# Starts the real program on a virtual display of its own, closes its window
# the way the close button of a window manager does, and expects exit code 0.
# Usage: close_window.sh X11_PROBE PROGRAM
set -euo pipefail
probe=$1
program=$2

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
xvfb_start

# xvfb_start dropped the headless platform that the test run asks for: the
# program opens a real window here.
"$probe" --title Ketralune --timeout 20 -- "$program"
