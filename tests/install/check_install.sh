#!/usr/bin/env bash
# Installs the build into a fresh prefix and validates what a desktop sees:
# the binary, the launcher entry, the icons, the AppStream metadata, the
# manual page and the copyright file.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in bin/ketralune \
            share/applications/org.ketralune.Ketralune.desktop \
            share/metainfo/org.ketralune.Ketralune.metainfo.xml \
            share/icons/hicolor/32x32/apps/ketralune.png \
            share/icons/hicolor/scalable/apps/ketralune.svg \
            share/man/man1/ketralune.1.gz \
            share/doc/ketralune/copyright; do
  [[ -s $prefix/$file ]] || fail "not installed: $file"
done
[[ -x $prefix/bin/ketralune ]] || fail "binary not executable"

desktop-file-validate "$prefix/share/applications/org.ketralune.Ketralune.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.ketralune.Ketralune.metainfo.xml"
grep -q 'release version="1.0.0.0"' "$prefix/share/metainfo/org.ketralune.Ketralune.metainfo.xml" \
  || fail "metadata does not carry version 1.0.0.0"
grep -q '^Categories=Utility;Clock;$' "$prefix/share/applications/org.ketralune.Ketralune.desktop" \
  || fail "launcher entry is not in Utility/Clock"

# The PNG header's width and height: 32 x 32.
size=$(od -An -tx1 -j16 -N8 "$prefix/share/icons/hicolor/32x32/apps/ketralune.png" | tr -d ' \n')
[[ $size == 0000002000000020 ]] || fail "32x32 icon has size bytes $size"
echo "installed files validate"
