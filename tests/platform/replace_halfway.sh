#!/usr/bin/env bash
# Runs FileIo.AReplaceThatFailsHalfwayPutsTheOldFileBack of the Windows file
# tests under wine with its replace failing halfway. Wine's server makes the
# renames of a replace: strace, attached to it, stops it just after it has
# moved the old file aside to the backup name; meanwhile the new file is
# taken away, as another program could take it, so that the step that would
# have moved it in fails. The test then sees whether the old file is back.
#   replace_halfway.sh WINE_RUN TESTS.exe
# WINE_RUN is scripts/wine-run; WINEPREFIX and DISPLAY are the caller's.
# Exits with 77 (skipped) where strace may not trace the server.
set -euo pipefail
wine_run=$1
tests=$2
test_name=FileIo.AReplaceThatFailsHalfwayPutsTheOldFileBack

command -v strace >/dev/null || { echo "strace is not installed (scripts/setup installs it)" >&2; exit 1; }
prefix=${WINEPREFIX:-$HOME/.wine}

work=$(mktemp -d)
folder=$(mktemp -d /tmp/ketralune-halfway.XXXXXX)
strace_pid=
server=
# shellcheck disable=SC2317  # run by the trap
finish() {
  # Never leave the server stopped or traced.
  if [[ -n $server ]]; then
    kill -CONT "$server" 2>/dev/null || true
  fi
  if [[ -n $strace_pid ]]; then
    kill -INT "$strace_pid" 2>/dev/null || true
    wait "$strace_pid" 2>/dev/null || true
  fi
  rm -rf "$work" "$folder"
}
trap finish EXIT

# Polls for a condition, failing after a minute.
wait_for() {
  local what=$1
  shift
  local i
  for ((i = 0; i < 1200; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  echo "gave up waiting for $what" >&2
  return 1
}

# The server of this prefix runs once a program has: it works in a folder
# named after the prefix's device and inode.
"$wine_run" "$tests" --gtest_list_tests >/dev/null
read -r device inode < <(stat -c '%d %i' "$prefix")
server_dir=$(printf 'server-%x-%x' "$device" "$inode")
for process in /proc/[0-9]*; do
  if [[ $(readlink "$process/cwd" 2>/dev/null) == */"$server_dir" ]]; then
    server=${process#/proc/}
    break
  fi
done
[[ -n $server ]] || { echo "no wine server runs for $prefix" >&2; exit 1; }

# The server renames a file by its real name: only the move of the old file
# aside starts from the name list.txt. After it, strace stops the server.
strace -o "$work/trace" -p "$server" -P "$folder/list.txt" -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:signal=SIGSTOP 2>"$work/strace.log" &
strace_pid=$!
# shellcheck disable=SC2317  # run by wait_for
attached() { grep -q "^TracerPid:[[:space:]]*$strace_pid\$" "/proc/$server/status" || ! kill -0 "$strace_pid" 2>/dev/null; }
wait_for "strace to attach to the wine server" attached
if ! kill -0 "$strace_pid" 2>/dev/null; then
  cat "$work/strace.log" >&2
  echo "skipped: strace cannot attach to wine's server here (needs root, or the right to trace it)" >&2
  strace_pid=
  exit 77
fi

KETRALUNE_HALFWAY_FOLDER="Z:${folder//\//\\}" "$wine_run" "$tests" --gtest_filter="$test_name" >"$work/test.log" 2>&1 &
test_pid=$!
# shellcheck disable=SC2317  # run by wait_for
stopped() { grep -q "stopped by SIGSTOP" "$work/trace" || ! kill -0 "$test_pid" 2>/dev/null; }
wait_for "the server to move the old file aside" stopped
if ! grep -q "stopped by SIGSTOP" "$work/trace"; then
  cat "$work/test.log" "$work/strace.log" >&2
  echo "the save ended without moving the old file aside" >&2
  exit 1
fi

new_files=("$folder"/~list.txt.new*)
[[ -e ${new_files[0]} ]] || { ls -la "$folder" >&2; echo "no new file beside the old one" >&2; exit 1; }
rm -f -- "${new_files[@]}"
kill -CONT "$server"

status=0
wait "$test_pid" || status=$?
cat "$work/test.log"
if grep -q "SKIPPED" "$work/test.log"; then
  echo "the test was skipped" >&2
  exit 1
fi
exit "$status"
