# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `make package` with CPack from a Release tree
# configured with the prefix /usr. The libraries the programs link come from
# dpkg-shlibdeps; the data packages they read at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Keldra")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare the teaching order of a primer from texts of a language")
set(CPACK_PACKAGE_DESCRIPTION
  "Tavlen helps people who prepare a primer, the first reading book of a language
that is only now being written down. It loads texts in the language (plain
UTF-8 or with standard format markers), counts their words and letters, lets
the user say how words are built (affixes, digraphs, word-breaking characters,
words to leave out or divide by hand) and proposes the order in which the
letters are taught, with example words for each lesson. Lessons can be
reordered, sight-word lessons added, and the text of each lesson is marked for
letters not yet taught and words not used before. A whole project, texts
included, is kept in one .tvdata file.
.
The package holds the program tavlen and the command-line tool tavlen-cli.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tavlen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Keldra literacy team <tavlen@keldra.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.keldra.org/tavlen/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: a font for the interface and the common scripts, the
# shared MIME database for the project-file type, the icon theme that holds
# the icons of the message boxes (GTK depends on the last two too), and the
# SVG loader without which the theme's symbolic icons (check marks, radio
# bullets, arrows) cannot be drawn and GTK warns at every start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, shared-mime-info, adwaita-icon-theme, hicolor-icon-theme, librsvg2-common")
# desktop-file-utils registers the desktop entry's project-file type with the
# desktop; the Noto fonts are what the printable plan falls back on for the
# scripts the vernacular font lacks (Arabic, Devanagari, Ethiopic, Greek,
# Latin with its marks).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, fonts-noto-core")
include(CPack)
