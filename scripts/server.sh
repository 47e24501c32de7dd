#!/usr/bin/env bash
# What the display servers of the tests and benchmarks (scripts/xvfb.sh,
# scripts/weston.sh) share: each runs in the background with a folder of its
# own, is waited for until ready, and is stopped with its folder removed.
#   source scripts/server.sh

# server_wait NAME PID LOG COMMAND [ARGS...]: waits (10 s at most) until the
# command says the server is ready; fails with the server's log when it ends
# first or is not ready in time.
server_wait() {
  local name=$1 pid=$2 log=$3 i
  shift 3
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  "$@" && return 0
  cat "$log" >&2
  if kill -0 "$pid" 2>/dev/null; then
    echo "$name was not ready in 10 s" >&2
  else
    echo "$name did not start" >&2
  fi
  return 1
}

# server_stop PID_VARIABLE FOLDER_VARIABLE: stops the server whose process
# and folder the variables name, if any, and empties them.
server_stop() {
  local -n server_pid=$1 server_dir=$2
  if [[ -n ${server_pid:-} ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [[ -n ${server_dir:-} ]]; then
    rm -rf "$server_dir"
  fi
  server_pid=
  server_dir=
}
