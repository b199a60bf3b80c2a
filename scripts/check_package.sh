#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (make package) and checks it: its fields, its
# files, what it must not hold, and lintian's verdict; then, unpacked into a
# scratch prefix, that the installed program starts under a virtual display,
# opens a project named on its command line, and is started with a project
# file opened the way a file manager opens it (through the desktop entry and
# the MIME type).
# Usage: scripts/check_package.sh [PACKAGE.deb]  (default: make package)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
passes=0
failures=0
check() {  # check NAME COMMAND...: runs the command; its failure fails NAME
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $name" >&2
  fi
}

if [ "${1:-}" != --under-display ]; then
  deb=${1:-}
  if [ -z "$deb" ]; then
    make package >/dev/null || { echo "make package failed" >&2; exit 1; }
    deb=$(ls -t build-package/tavlen_*.deb | head -1)
  fi
  deb=$(realpath "$deb")
  echo "package: checking $deb"
  version=$(sed -n 's/^project(Tavlen VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
  check "the package's version is the program's ($version)" \
    test "$(dpkg-deb -f "$deb" Version)" = "$version"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libgtkmm-3.0 libicu libboost-locale libxml2 libzip fonts-dejavu-core shared-mime-info \
      librsvg2-common; do
    check "Depends names $needed" grep -q "$needed" <<<"$depends"
  done
  check "the maintainer has a name and an e-mail address" \
    grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)"
  listing=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
  for path in ./usr/bin/tavlen ./usr/bin/tavlen-cli ./usr/libexec/tavlen/TavlenSplash \
      ./usr/share/tavlen/Tavlen.glade ./usr/share/tavlen/translations/langs.json \
      ./usr/share/tavlen/translations/fr_FR/LC_MESSAGES/Tavlen.mo \
      ./usr/share/tavlen/Help/TavlenHelp-en_US.htm ./usr/share/tavlen/Help/TavlenHelp-fr_FR.htm \
      ./usr/share/tavlen/Help/images/en_US/word-discovery.png \
      ./usr/share/tavlen/Help/images/fr_FR/word-discovery.png \
      ./usr/share/tavlen/Sample/sample-lingala.tvdata \
      "./usr/share/tavlen/TavlenSplash -> ../../libexec/tavlen/TavlenSplash" \
      ./usr/share/applications/org.keldra.Tavlen.desktop \
      ./usr/share/metainfo/org.keldra.Tavlen.metainfo.xml \
      ./usr/share/mime/packages/org.keldra.Tavlen.xml \
      ./usr/share/icons/hicolor/scalable/apps/org.keldra.Tavlen.svg \
      ./usr/share/icons/hicolor/16x16/apps/org.keldra.Tavlen.png \
      ./usr/share/icons/hicolor/256x256/apps/org.keldra.Tavlen.png \
      ./usr/share/doc/tavlen/copyright ./usr/share/doc/tavlen/changelog.gz \
      ./usr/share/man/man1/tavlen.1.gz ./usr/share/man/man1/tavlen-cli.1.gz; do
    check "the package holds $path" grep -qxF "$path" <<<"$listing"
  done
  # Caches belong to the packages that own them (their triggers rebuild them).
  check "the package holds no desktop caches" \
    bash -c '! grep -E "mime\.cache|/globs2?$|mimeinfo\.cache|icon-theme\.cache" <<<"$1"' _ "$listing"
  check "files belong to root" \
    bash -c '! dpkg-deb -c "$1" | awk "{print \$2}" | grep -v "^root/root$"' _ "$deb"
  check "the copyright file is machine-readable and names the licence" \
    bash -c 'dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/tavlen/copyright |
             grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
             dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/tavlen/copyright |
             grep -q "^License: GPL-3+"' _ "$deb"
  # Debian's own check of the package: no error; the warnings it still gives
  # are listed, with why, in the README.
  check "lintian reports no error" lintian --fail-on error --tag-display-limit 0 "$deb"

  xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" --under-display "$deb" "$passes" "$failures"
  exit $?
fi

# ---- under the virtual display ----
deb=$2
passes=$3
failures=$4
scratch=$(mktemp -d)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
prefix=$scratch/root
mkdir -p "$prefix" "$scratch/home" "$scratch/work"
dpkg -x "$deb" "$prefix"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
export XDG_DATA_HOME=$scratch/home/.local/share XDG_DATA_DIRS=$prefix/usr/share:/usr/share
export PATH=$prefix/usr/bin:$PATH
unset XDG_CURRENT_DESKTOP

# Waits for a visible window whose title is exactly $1 and prints its id.
window_titled() {
  timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
# Ends the program that shows window $1 (started by this script) and waits for it.
close_window_program() {
  local pid
  pid=$(xdotool getwindowpid "$1")
  kill "$pid" && while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
}

# The installed program, started by its command name, finds its program folder
# (../share/tavlen) and shows its main window; the desktop groups that window
# with the desktop entry by its class (StartupWMClass).
(cd "$scratch/work" && exec tavlen) &
started+=($!)
win=$(window_titled Tavlen)
check "the installed program shows its main window" test -n "$win"
if [ -n "$win" ]; then
  check "the window's program is the one started" test "$(xdotool getwindowpid "$win")" = "${started[-1]}"
  class=$(xprop -id "$win" WM_CLASS | sed 's/.*= //')
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix/usr/share/applications/org.keldra.Tavlen.desktop")
  check "the window's class ($class) is the desktop entry's StartupWMClass ($wmclass)" \
    grep -qF "\"$wmclass\"" <<<"$class"
  check "the program wrote its settings" test -f "$HOME/.config/Tavlen/Tavlen.ini"
  close_window_program "$win"
fi

# A project made with the installed tavlen-cli, named on the command line by a
# path relative to the folder the user is in.
(cd "$scratch/work" &&
 tavlen-cli analyse --project sample.tvdata "$root/testdata/udhr/eng_eng.txt" >/dev/null)
check "tavlen-cli writes a project" test -s "$scratch/work/sample.tvdata"
(cd "$scratch/work" && exec tavlen sample.tvdata) &
started+=($!)
win=$(window_titled "sample.tvdata — Tavlen")
check "the installed program opens a project named on its command line" test -n "$win"
[ -n "$win" ] && close_window_program "$win"

# Opened as a file manager opens it: the MIME type says what the file is, the
# desktop entry which program opens it and how.
update-mime-database "$prefix/usr/share/mime" >/dev/null 2>&1
update-desktop-database "$prefix/usr/share/applications"
cp "$scratch/work/sample.tvdata" "$scratch/work/opened.tvdata"
type=$(gio info -a standard::content-type "$scratch/work/opened.tvdata" | sed -n 's/.*content-type: //p')
check "a .tvdata file is a Tavlen project ($type)" test "$type" = application/x-tavlen-project
check "Tavlen is the default program for Tavlen projects" \
  bash -c 'gio mime application/x-tavlen-project | head -1 | grep -q org.keldra.Tavlen.desktop'
gio open "$scratch/work/opened.tvdata"
win=$(window_titled "opened.tvdata — Tavlen")
check "opening a project file starts Tavlen with it" test -n "$win"
if [ -n "$win" ]; then
  started+=("$(xdotool getwindowpid "$win")")
  close_window_program "$win"
fi

echo "package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
