#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Tavlen need.
# Calls the package manager only when something is missing, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libgtkmm-3.0-dev          # the user interface
  libcairo2-dev libpango1.0-dev  # the printable plan: cairo's PDF surface, Pango's text layout
  libicu-dev                # Unicode: normalisation, categories, case, regular expressions
  libxml2-dev               # the UI definition as an element tree; the XML of the primer draft
  libzip-dev                # the ZIP container of the primer draft (OpenDocument text)
  nlohmann-json3-dev        # langs.json
  libboost-locale-dev       # gettext message catalogs, independent of the process locale
  gettext                   # msgfmt compiles the catalogs
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  xvfb xauth                # GUI tests under a virtual display
  xdotool                   # the end-to-end test finds the program's windows
  python3                   # the reference reader and writer of project files in tests
  clang libclang-rt-14-dev  # the fuzz target of the project-file reader
  clang-format              # the format check of CI
  fonts-dejavu-core
  fonts-noto-core           # the printable plan: Arabic, Devanagari, Ethiopic, Greek, Latin with marks
  poppler-utils             # tests read the plan's PDFs back (pdftotext, pdfinfo)
  dpkg-dev                  # make package: dpkg-shlibdeps computes the package's dependencies
  file                      # make package: CPack's Debian generator looks at each file with it
  lintian                   # CI checks the package as Debian checks packages
  desktop-file-utils        # CI validates the desktop entry
  appstream                 # CI validates the AppStream metainfo
  shared-mime-info          # the project-file type; CI checks it in a scratch MIME database
  libglib2.0-bin            # gio: CI opens a project file as a file manager does
  x11-utils                 # xprop: CI reads the class of the installed program's window
  librsvg2-bin              # scripts/make_icons.sh renders the icon's PNG sizes
  librsvg2-common           # GTK's SVG loader: the theme's symbolic icons (checks, bullets, arrows)
)

# Wanted by some tests, which skip with a message where these cannot be
# installed: a failure to install them stops nothing else.
optional_packages=(
  libreoffice-writer-nogui  # tests open the primer draft in LibreOffice and convert it
)

not_installed() {
  local p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_optional < <(not_installed "${optional_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
elif [ ${#missing[@]} -ne 0 ]; then
  echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}) and run the command again." >&2
  exit 1
else
  echo "Not installed (the tests that need them will skip): ${missing_optional[*]}" >&2
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -ne 0 ]; then
  echo "Installing missing packages: ${missing_optional[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "Could not install ${missing_optional[*]}; the tests that need them will skip." >&2
fi
