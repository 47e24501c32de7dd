#!/usr/bin/env bash
# Installs the Debian packages a script needs, when missing: the one place
# that runs apt-get, so every script waits for the package database and
# refuses the same way when it is not root.
#   source scripts/packages.sh; need_packages PACKAGE...
#   e.g. need_packages "${packages_app[@]}" "${packages_tests[@]}"
# Exits the calling script when a package cannot be had.
# The lists below are every package the scripts install, by purpose; a
# build's list goes with its preset (CMakePresets.json) in packages_for.

# shellcheck disable=SC2034  # the lists are read by the scripts that source this
{
# The program: a compiler, Qt, the X protocol's library (what a window
# manager says of the window), and the Japanese face its window asks for.
packages_app=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev fonts-ipafont-gothic)
# A virtual display, for a window where there is no desktop (xvfb-run needs xauth).
packages_display=(xvfb xauth)
# A session for what screen readers are told (tests/assistive/session.sh):
# a virtual display under a window manager, a private session bus and the
# accessibility bus on it.
packages_accessibility_session=("${packages_display[@]}" openbox wmctrl dbus-daemon dbus-bin at-spi2-core)
# The tests and benchmarks, on top of the program's: the windows' tests run
# on a virtual display, the install checks validate the launcher entry and
# the metadata, the save tests inject faults with strace, and what Qt tells
# screen readers is read in an accessibility session.
packages_tests=(
  googletest libgtest-dev libbenchmark-dev
  libx11-dev x11-utils
  "${packages_accessibility_session[@]}"
  desktop-file-utils appstream
  strace
)
# The fuzz targets: libFuzzer comes with clang.
packages_fuzz=(clang libclang-rt-14-dev)
# The Debian package and its checks.
packages_package=(dpkg-dev file lintian desktop-file-utils)
# The Windows builds and their tests under wine, as on a Japanese and on a
# Western Windows.
packages_windows=(
  cmake make googletest
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 xvfb
  locales fonts-ipafont-gothic
  strace
)
# The Windows Installer packages.
packages_installer=(wixl msitools)
# The window managers of X11 desktops (scripts/window-manager.sh): the tests
# of the frames they draw and of their workspaces run the window under each,
# the CPU benchmark (bench/cpu.sh) under openbox. KWin draws its title bars
# with Breeze's decoration; wmctrl and xdotool move windows between
# workspaces.
packages_window_manager=(openbox kwin-x11 kwin-style-breeze mutter wmctrl xdotool)
# Headless Wayland compositors and Qt's Wayland plugin: the window suites and
# the cost benchmark run on weston, the timer's pacing at a desktop's full
# frame rate on mutter (with a session bus of its own). The plugin is given
# the EGL a desktop has (Mesa's, and the Wayland EGL library that Qt's EGL
# client integration then loads), so that the tests run as on a user's
# machine.
packages_wayland=(
  weston mutter dbus-daemon qt6-wayland
  libwayland-egl1 libegl-mesa0 libegl1
)
# A real Japanese input method for the field: ibus with Mozc, on its own
# session bus, typed at with xdotool.
packages_input=(ibus ibus-mozc dbus xdotool "${packages_display[@]}")
# The real screen reader in that session, speaking through speech-dispatcher
# into a log; keys are pressed as a user presses them.
packages_assistive=("${packages_accessibility_session[@]}" orca speech-dispatcher xdotool)
# The scripts' own check.
packages_scripts=(shellcheck)
}

# Prints, one a line, the packages a build of the preset NAME needs.
packages_for() {  # PRESET
  case $1 in
    app) printf '%s\n' "${packages_app[@]}" ;;
    tests | sanitizers) printf '%s\n' "${packages_app[@]}" "${packages_tests[@]}" ;;
    fuzz) printf '%s\n' "${packages_app[@]}" "${packages_fuzz[@]}" ;;
    package) printf '%s\n' "${packages_app[@]}" "${packages_package[@]}" ;;
    windows-*) printf '%s\n' "${packages_windows[@]}" ;;
    *) echo "$0: no packages are listed for the preset '$1'" >&2; return 1 ;;
  esac
}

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
