#!/usr/bin/env bash
# Checks the Windows Installer packages that scripts/windows-installer built.
# Both packages: their tables, read with msitools (upgrade code, version, the
# per-user default, the upgrade rules, the shortcut's target and working
# folder, the folder's removal) and the files in them. The 64-bit one under wine, in a prefix of its own: installed for
# the user, started from its Start menu shortcut, replaced by a newer
# package, refused by an older one, removed leaving nothing of its own but
# the file a user saved in its folder; then installed into Program Files
# (ALLUSERS=1) and removed again. (This kernel runs no 32-bit programs: the
# 32-bit package is not installed.) Every step under wine has a time-out.
# Usage: tests/installer/check_installer.sh [BUILD-FOLDER]   (default: build-windows)
# The program's window needs a display: without DISPLAY, one of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
version=$(sed -n 's/^project(Ketralune VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
newer=$(awk -F. '{ print $1 "." $2 + 1 ".0.0" }' <<<"$version")
upgrade_code='{52F8DBFD-BF03-46C9-B01C-12F82EFC3894}'
probe=$build/x86_64/tests/installer/install_probe.exe
for file in "$build/ketralune-$version-x64.msi" "$build/ketralune-$version-x86.msi" "$probe"; do
  [[ -f $file ]] || { echo "FAIL: no $file: run scripts/windows" >&2; exit 1; }
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() {  # WHAT ACTUAL EXPECTED
  [[ $2 == "$3" ]] || fail "$1 is '$2', not '$3'"
}

tmp=$(mktemp -d)
cleanup() {
  if [[ -n ${own_prefix:-} ]]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  rm -rf "$tmp"
  [[ -z ${XVFB_PID:-} ]] || xvfb_stop
}
trap cleanup EXIT

# --- The tables ---------------------------------------------------------

# A table's rows, without the three heading lines, tab-separated.
rows() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
property() { rows "$1" Property | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
sequence_of() { rows "$1" InstallExecuteSequence | awk -F'\t' -v name="$2" '$1 == name { print $3 }'; }

check_tables() {  # MSI ARCH EXE
  local msi=$1 arch=$2 exe=$3 name
  name=$(basename "$msi")
  expect "$name: UpgradeCode" "$(property "$msi" UpgradeCode)" "$upgrade_code"
  expect "$name: ProductVersion" "$(property "$msi" ProductVersion)" "$version"
  expect "$name: ProductName" "$(property "$msi" ProductName)" Ketralune
  expect "$name: ProductLanguage" "$(property "$msi" ProductLanguage)" 1041
  expect "$name: Manufacturer" "$(property "$msi" Manufacturer)" "The Ketralune developers"
  local template=x64
  [[ $arch == x86 ]] && template=Intel
  expect "$name: platform and language" "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "$template;1041"

  # Per user by default: no ALLUSERS, no elevation asked (bit 8 of the word
  # count), and the user's own programs folder set before the folders are
  # resolved, unless ALLUSERS asks for the machine's.
  [[ -z $(property "$msi" ALLUSERS) ]] || fail "$name: sets ALLUSERS=$(property "$msi" ALLUSERS): not per user by default"
  local words
  words=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
  ((words & 8)) || fail "$name: asks for elevation (word count $words)"
  expect "$name: the user's programs folder" "$(rows "$msi" CustomAction | grep '^UserProgramsFolder')" \
    $'UserProgramsFolder\t51\tINSTALLDIR\t[LocalAppDataFolder]Programs\\Ketralune\\\t'
  expect "$name: its condition" "$(rows "$msi" InstallExecuteSequence | awk -F'\t' '$1 == "UserProgramsFolder" { print $2 }')" \
    "NOT ALLUSERS"
  (($(sequence_of "$msi" CostInitialize) < $(sequence_of "$msi" UserProgramsFolder) &&
    $(sequence_of "$msi" UserProgramsFolder) < $(sequence_of "$msi" CostFinalize))) ||
    fail "$name: the user's programs folder is not set between CostInitialize and CostFinalize"
  local folder=ProgramFiles64Folder component=256
  [[ $arch == x86 ]] && folder=ProgramFilesFolder component=0
  expect "$name: INSTALLDIR" "$(rows "$msi" Directory | grep '^INSTALLDIR')" $'INSTALLDIR\t'"$folder"$'\tKetralune'
  expect "$name: the component" "$(rows "$msi" Component | cut -f1,3,4,6)" $'Program\tINSTALLDIR\t'"$component"$'\tketralune.exe'

  # Upgrades: every older or equal version removed first, a newer one
  # detected and refused with a message.
  expect "$name: Upgrade table" "$(rows "$msi" Upgrade | sort)" \
    "$upgrade_code"$'\t0.0.0\t'"$version"$'\t\t768\t\tOLDERVERSIONDETECTED\n'"$upgrade_code"$'\t'"$version"$'\t\t\t2\t\tNEWERVERSIONDETECTED'
  expect "$name: LaunchCondition" "$(rows "$msi" LaunchCondition)" \
    $'NOT NEWERVERSIONDETECTED OR Installed\tA newer version of Ketralune is already installed. Remove it first to install this older one.'
  (($(sequence_of "$msi" InstallValidate) < $(sequence_of "$msi" RemoveExistingProducts) &&
    $(sequence_of "$msi" RemoveExistingProducts) < $(sequence_of "$msi" InstallInitialize))) ||
    fail "$name: RemoveExistingProducts is not between InstallValidate and InstallInitialize"

  # The Start menu shortcut starts the executable itself, in its own folder
  # (the column WkDir): a program started in the Start menu's folder would
  # offer that for its records.
  expect "$name: shortcut" "$(rows "$msi" Shortcut | cut -f1-5)" \
    $'StartMenuShortcut\tProgramMenuFolder\tKetralune\tProgram\t[#ketralune.exe]'
  expect "$name: the shortcut's working folder" "$(rows "$msi" Shortcut | cut -f1,12)" $'StartMenuShortcut\tINSTALLDIR'
  # The program's folder itself (no file name) is removed on removal only
  # (install mode 2), and then only when nothing else is in it.
  expect "$name: the folder's removal" "$(rows "$msi" RemoveFile)" $'RemoveInstallDir\tProgram\t\tINSTALLDIR\t2'
  expect "$name: ARPPRODUCTICON" "$(property "$msi" ARPPRODUCTICON)" ketralune.ico

  # The files, as built, with the sizes Windows Installer adds up for the
  # list of installed programs.
  local unpacked=$tmp/$arch
  mkdir -p "$unpacked"
  (cd "$unpacked" && msiextract "$msi" >/dev/null && msiinfo export "$msi" Icon >/dev/null)
  local file source size
  for file in ketralune.exe ketralune.ico licence.txt; do
    case $file in
      ketralune.exe) source=$exe ;;
      ketralune.ico) source=$root/app/resources/ketralune.ico ;;
      licence.txt) source=$root/packaging/windows/licence.txt ;;
    esac
    # msiextract names the folder as the package does, under the program
    # files folder it knows (the 32-bit one only).
    cmp -s "$(find "$unpacked" -path "*/Ketralune/$file")" "$source" || fail "$name: $file is not $source"
    size=$(rows "$msi" File | awk -F'\t' -v file="$file" '$1 == file { print $4 }')
    expect "$name: size of $file" "$size" "$(stat -c %s "$source")"
  done
  cmp -s "$unpacked/Icon/Icon.ketralune.ico" "$root/app/resources/ketralune.ico" || fail "$name: the Icon table's icon is not the program's"
}

check_tables "$build/ketralune-$version-x64.msi" x64 "$build/x86_64/ketralune.exe"
check_tables "$build/ketralune-$version-x86.msi" x86 "$build/i686/ketralune.exe"
if ((failures)); then
  echo "check_installer.sh: $failures failure(s) in the packages' tables" >&2
  exit 1
fi
echo "installer tables: both packages pass"

# --- Under wine -----------------------------------------------------------

"$root/scripts/windows-installer" "$newer" "$tmp/newer" >/dev/null
old_msi=$build/ketralune-$version-x64.msi
new_msi=$tmp/newer/ketralune-$newer-x64.msi

if [[ -z ${DISPLAY:-} ]]; then
  # shellcheck source=scripts/xvfb.sh
  source "$root/scripts/xvfb.sh"
  xvfb_start
  trap cleanup EXIT
fi
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
# A Japanese Windows, as the product's language is.
export WINEPREFIX=$tmp/prefix KETRALUNE_WINE_LOCALE=ja_JP.UTF-8
own_prefix=1
# Wine would copy each shortcut into the Linux desktop's menus, outside the
# prefix.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
wine() { timeout 120 "$root/scripts/wine-run" "$@" </dev/null; }
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
linux_path() { local path=${1#C:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }
if ! wine wineboot >"$tmp/boot.log" 2>&1; then
  cat "$tmp/boot.log" >&2
  echo "FAIL: wine could not set up its prefix" >&2
  exit 1
fi

# Each Windows Installer run ends in time and says how it went (wine passes
# on the low byte of its exit code: 1603, failed, is 67).
msiexec() {  # EXPECTED-STATUS ARGS...
  local expected=$1 status=0
  shift
  wine msiexec "$@" /qn >/dev/null 2>&1 || status=$?
  ((status == expected)) || fail "msiexec $* ended with $status, not $expected"
}
# The installed products of the upgrade code, a line each: code, version,
# publisher, context, icon, folder.
products() { wine "$probe" products "$upgrade_code" | tr -d '\r'; }

# What is in the prefix: every path under C:\, and the registry.
snapshot() {  # NAME
  (cd "$WINEPREFIX/drive_c" && find . | sort) >"$tmp/$1.files"
  wine regedit /E "$(windows_path "$tmp/$1.reg")" >/dev/null 2>&1 || fail "regedit could not export the registry"
  iconv -f UTF-16 -t UTF-8 "$tmp/$1.reg" | tr -d '\r' >"$tmp/$1.registry"
}

# Windows Installer keeps product and upgrade codes in the registry in a
# packed form: each group reversed, the last two groups by pairs.
packed() {
  local hex=${1//[\{\}-]/} out="" i
  out=$(rev <<<"${hex:0:8}")$(rev <<<"${hex:8:4}")$(rev <<<"${hex:12:4}")
  for ((i = 16; i < 32; i += 2)); do out+=${hex:i+1:1}${hex:i:1}; done
  echo "$out"
}
product_codes=()
for msi in "$old_msi" "$new_msi"; do product_codes+=("$(property "$msi" ProductCode)"); done
traces="ketralune|${upgrade_code//[\{\}]/}|$(packed "$upgrade_code")"
for code in "${product_codes[@]}"; do traces+="|${code//[\{\}]/}|$(packed "$code")"; done

# Nothing of the package is left since the snapshot: no file, shortcut or
# folder of its own (Windows Installer's own folders, empty, may stay), no
# registry key or value naming it. KEEP is a file that must stay.
nothing_left_since() {  # SNAPSHOT [KEEP]
  local keep=${2:-} path
  snapshot after
  while read -r path; do
    path=${path#./}
    if [[ -n $keep && ( $WINEPREFIX/drive_c/$path == "$keep" || $keep == "$WINEPREFIX/drive_c/$path/"* ) ]]; then
      continue
    fi
    if [[ -d $WINEPREFIX/drive_c/$path && -z $(ls -A "$WINEPREFIX/drive_c/$path") ]] && ! grep -qiE "$traces" <<<"$path"; then
      continue
    fi
    fail "left behind: C:/$path"
  done < <(comm -13 "$tmp/$1.files" "$tmp/after.files")
  local named
  named=$(grep -iE "$traces" "$tmp/after.registry" || true)
  [[ -z $named ]] || fail "left in the registry:"$'\n'"$named"
  if [[ -n $keep ]]; then
    [[ -f $keep ]] || fail "the user's file $keep was removed"
  fi
}

# Installed for the user, the product is listed once at VERSION with its
# icon, its files are in the user's programs folder, and its shortcut in the
# user's Start menu starts the program, whose window shows and closes.
check_installed() {  # VERSION
  local version=$1 folder=$user_programs listed count
  listed=$(products)
  count=$(grep -c . <<<"$listed" || true)
  expect "products of the upgrade code (installed $version)" "$count" 1
  IFS=$'\t' read -r _code listed_version publisher context icon location <<<"$listed"
  expect "listed version" "$listed_version" "$version"
  expect "listed publisher" "$publisher" "The Ketralune developers"
  expect "listed context" "$context" user
  expect "listed folder" "$location" "$folder"
  [[ -f $(linux_path "$icon") ]] || fail "no product icon at $icon"
  local file
  for file in ketralune.exe ketralune.ico licence.txt; do
    [[ -f $(linux_path "$folder$file") ]] || fail "not installed: $folder$file"
  done
  cmp -s "$(linux_path "$folder")ketralune.exe" "$build/x86_64/ketralune.exe" || fail "the installed program is not the one built"
  local output status=0
  output=$(wine "$probe" launch "$user_menu\\Ketralune.lnk" 2>&1 | tr -d '\r') || status=$?
  expect "the shortcut's target" "$(head -n 1 <<<"$output")" "${folder}ketralune.exe"
  grep -q '^window: Ketralune' <<<"$output" || fail "the program started from its shortcut showed no window: $output"
  expect "the program's exit code once its window was closed" "$status" 0
}

user_folder=$(cd "$WINEPREFIX/drive_c/users" && find . -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%P\n' | head -n 1)
user_programs="C:\\users\\$user_folder\\AppData\\Local\\Programs\\Ketralune\\"
user_menu="C:\\users\\$user_folder\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
all_programs="C:\\Program Files\\Ketralune\\"

snapshot clean
grep -qiE "$traces" "$tmp/clean.registry" && fail "the registry names the package before it is installed"

echo "== installer: install $version for the user"
msiexec 0 /i "$(windows_path "$old_msi")"
check_installed "$version"

echo "== installer: $newer over $version"
msiexec 0 /i "$(windows_path "$new_msi")"
check_installed "$newer"

echo "== installer: $version over $newer is refused"
record=$(linux_path "${user_programs}records.txt")
printf '00:00:01:500 lap\r\n' >"$record"
snapshot upgraded
msiexec 67 /i "$(windows_path "$old_msi")"
snapshot refused
cmp -s "$tmp/upgraded.files" "$tmp/refused.files" || fail "the refused package changed files: $(diff "$tmp/upgraded.files" "$tmp/refused.files")"
expect "the version after the refusal" "$(products | cut -f2)" "$newer"

echo "== installer: removed, the user's file stays"
msiexec 0 /x "$(windows_path "$new_msi")"
expect "products after removal" "$(products)" ""
nothing_left_since clean "$record"
expect "the user's file" "$(cat "$record")" $'00:00:01:500 lap\r'
rm -rf "$(dirname "$record")"

echo "== installer: install for all users (ALLUSERS=1), and remove"
# Wine takes the installation's context from the package's own properties,
# not from the command line: it registers the product as the user's and puts
# the shortcut in the user's Start menu, and a removal finds the program's
# folder only when told ALLUSERS=1 again. What it does of ALLUSERS=1 is
# checked: the program in Program Files, and all of it removed.
snapshot removed
msiexec 0 /i "$(windows_path "$old_msi")" ALLUSERS=1
expect "the folder listed" "$(products | cut -f6)" "$all_programs"
cmp -s "$(linux_path "$all_programs")ketralune.exe" "$build/x86_64/ketralune.exe" ||
  fail "the program is not in $all_programs"
msiexec 0 /x "$(windows_path "$old_msi")" ALLUSERS=1
expect "products after removal" "$(products)" ""
nothing_left_since removed

if ((failures)); then
  echo "check_installer.sh: $failures failure(s)" >&2
  exit 1
fi
echo "installer: installed, started, upgraded, refused a downgrade and removed cleanly under wine"
