#!/usr/bin/env bash
# Checks a built Debian package: exactly the files a desktop install needs,
# owned by root with the usual modes, a stripped binary, dependencies taken
# from the binary, and no lintian error or warning.
# Usage: check_package.sh PACKAGE.deb
set -euo pipefail
deb=${1:?usage: check_package.sh PACKAGE.deb}
[[ -s $deb ]] || { echo "FAIL: no package at $deb" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected_files=(
  usr/bin/ketralune
  usr/share/applications/org.ketralune.Ketralune.desktop
  usr/share/doc/ketralune/changelog.gz
  usr/share/doc/ketralune/copyright
  usr/share/icons/hicolor/32x32/apps/ketralune.png
  usr/share/icons/hicolor/scalable/apps/ketralune.svg
  usr/share/man/man1/ketralune.1.gz
  usr/share/metainfo/org.ketralune.Ketralune.metainfo.xml
)

# Contents: every entry is one of the files above or a folder on the way to
# one; anything else (headers, static libraries, test programs) is a leak.
declare -A wanted=() folders=()
for file in "${expected_files[@]}"; do
  wanted[$file]=1
  path=$file
  while [[ $path == */* ]]; do
    path=${path%/*}
    folders[$path]=1
  done
done
declare -A seen=()
while read -r mode owner _size _date _time name; do
  name=${name#./}
  name=${name%/}
  [[ -z $name ]] && continue
  [[ $owner == root/root ]] || fail "$name is owned by $owner, not root/root"
  if [[ $mode == d* ]]; then
    [[ -n ${folders[$name]:-} ]] || fail "unexpected folder in the package: /$name"
    [[ $mode == drwxr-xr-x ]] || fail "folder /$name has mode $mode"
  else
    [[ -n ${wanted[$name]:-} ]] || fail "unexpected file in the package: /$name"
    seen[$name]=1
    want_mode=-rw-r--r--
    [[ $name == usr/bin/* ]] && want_mode=-rwxr-xr-x
    [[ $mode == "$want_mode" ]] || fail "/$name has mode $mode, not $want_mode"
  fi
done < <(dpkg-deb -c "$deb")
for file in "${expected_files[@]}"; do
  [[ -n ${seen[$file]:-} ]] || fail "missing from the package: /$file"
done

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == ketralune ]] || fail "Package is '$(field Package)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(basename "$deb") == "ketralune_$(field Version)_$(field Architecture).deb" ]] \
  || fail "file name $(basename "$deb") does not match the control fields"
[[ $(field Section) =~ ^(utils|x11)$ ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ $(field Homepage) =~ ^https:// ]] || fail "Homepage is '$(field Homepage)'"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
# Computed from the binary, so each carries the least version it needs; the
# display plugins are loaded at run time and are named by hand.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  pattern="(^|, )${library//+/\\+} \\(>= [^)]+\\)(,|$)"
  [[ $depends =~ $pattern ]] || fail "Depends lacks a computed $library: $depends"
done
[[ $depends =~ (^|, )qt6-qpa-plugins(,|$) ]] || fail "Depends lacks qt6-qpa-plugins: $depends"

# The binary is stripped, and the launcher and metadata inside the package
# are the valid ones.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
description=$(file -b "$unpacked/usr/bin/ketralune")
[[ $description == *ELF* && $description == *", stripped"* ]] || fail "binary is not a stripped ELF file: $description"
desktop-file-validate "$unpacked/usr/share/applications/org.ketralune.Ketralune.desktop" \
  || fail "launcher entry does not validate"
zcat "$unpacked/usr/share/doc/ketralune/changelog.gz" | head -1 | grep -q "^ketralune ($(field Version)) " \
  || fail "change log does not start with this version"

# Lintian as a user would run it; it complains about being run as root, which
# says nothing about the package.
if ! lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  fail "lintian reports errors or warnings"
fi

if ((failures)); then
  echo "package checks: $failures failed" >&2
  exit 1
fi
echo "package checks passed: $deb"
