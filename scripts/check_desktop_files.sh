#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the desktop integration files in data/desktop/ and data/icons/: the
# desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli),
# the MIME type (loaded into a scratch MIME database), and that they agree
# with each other and with the program's version.
set -euo pipefail
cd "$(dirname "$0")/.."
id=org.keldra.Tavlen
desktop=data/desktop/$id.desktop
metainfo=data/desktop/$id.metainfo.xml
mime=data/desktop/$id.mime.xml
status=0
fail() { echo "$*" >&2; status=1; }

desktop-file-validate "$desktop" || fail "$desktop: not a valid desktop entry (above)."
appstreamcli validate --no-net --explain "$metainfo" || fail "$metainfo: not valid (above)."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/$id.xml"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
if ! XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" 2>"$scratch/log" || [ -s "$scratch/log" ]; then
  cat "$scratch/log" >&2
  fail "$mime: update-mime-database does not take it cleanly (above)."
fi
# The program opens only names ending in exactly ".tvdata", so the type's
# pattern must be that one, case-sensitive.
grep -qxF "50:$type:*.tvdata:cs" "$scratch/mime/globs2" ||
  fail "$mime: the type $type must match *.tvdata, case-sensitive."

[ "$(sed -n 's/^MimeType=//p' "$desktop")" = "$type;" ] ||
  fail "$desktop: MimeType must be \"$type;\", the type of $mime."
grep -qF "<mediatype>$type</mediatype>" "$metainfo" ||
  fail "$metainfo: <provides> lacks <mediatype>$type</mediatype>."
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo: the launchable is not $id.desktop."

version=$(sed -n 's/^project(Tavlen VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] ||
  fail "$metainfo: the newest release is $newest, the program's version $version: add a <release>."

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "data/icons/hicolor/scalable/apps/$icon.svg" ] || fail "The icon $icon.svg is missing."
for size in 16 22 24 32 48 64 128 256 512; do
  png=data/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "$png is missing: run scripts/make_icons.sh."
  elif [ "$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else "")' \
             "$png")" != "${size}x${size}" ]; then
    fail "$png is not a $size x $size PNG: run scripts/make_icons.sh."
  fi
done

[ $status -eq 0 ] && echo "Desktop files: entry, metainfo, MIME type and icons are valid and agree."
exit $status
