#!/usr/bin/env bash
# Installs the Debian packages a script needs, when missing: the one place
# that runs apt-get, so every script waits for the package database and
# refuses the same way when it is not root.
#   source scripts/packages.sh; need_packages PACKAGE...
# Exits the calling script when a package cannot be had.

# Packages of the list that are not installed, one a line.
missing_packages() {
  local package
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] || echo "$package"
  done
}

need_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "$0: these Debian packages are missing: ${missing[*]}" >&2
    echo "Run it as root to have them installed, or install them first:  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  # Builds side by side on one machine would otherwise run apt-get at once,
  # and all but one would fail on its locks: they take turns here. The lock
  # is closed for apt-get, so that no service a package starts keeps it.
  mkdir -p /run/lock
  {
    flock -w 900 9 || { echo "$0: another build has been installing packages for 15 minutes" >&2; exit 1; }
    # The one before may have installed them.
    mapfile -t missing < <(missing_packages "${missing[@]}")
    if ((${#missing[@]})); then
      echo "Installing: ${missing[*]}"
      apt_get_quietly update 9>&-
      apt_get_quietly install -y --no-install-recommends "${missing[@]}" 9>&-
    fi
  } 9>/run/lock/ketralune-packages.lock
}

# apt-get, its output shown only when it fails. Other programs than these
# scripts may hold the package database: the dpkg lock is waited for by
# apt-get itself, the package lists' lock is not, so a command that failed
# on it is tried again.
apt_get_quietly() {
  local log deadline=$((SECONDS + 300))
  log=$(mktemp)
  until DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=300 "$@" >"$log" 2>&1; do
    if grep -q "Could not get lock" "$log" && ((SECONDS < deadline)); then
      sleep 5
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    echo "$0: apt-get $1 failed" >&2
    exit 1
  done
  rm -f "$log"
}
