# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNUInstallDirs folders under the prefix):
#   bin/                         tavlen, tavlen-cli
#   share/tavlen/                the program folder: Tavlen.glade, translations/, Help/
#                                (with its pictures), Sample/ (the sample project)
#                                and TavlenSplash, a link to the splash program
#   libexec/tavlen/TavlenSplash  the splash program (machine code stays out of share/)
#   share/applications/          the desktop entry
#   share/metainfo/              the AppStream description
#   share/mime/packages/         the project-file type (*.tvdata)
#   share/icons/hicolor/         the application icon, SVG and PNG sizes
#   share/doc/tavlen/            copyright (machine-readable) and changelog.gz
#   share/man/man1/              the manual pages of tavlen and tavlen-cli
# The program finds its program folder as ../share/tavlen beside its own file.
set(TAVLEN_APP_ID org.keldra.Tavlen)
set(TAVLEN_PROGRAM_FOLDER ${CMAKE_INSTALL_DATADIR}/tavlen)
set(TAVLEN_HELPER_FOLDER ${CMAKE_INSTALL_LIBEXECDIR}/tavlen)

install(TARGETS tavlen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tavlen-cli)
  install(TARGETS tavlen-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS TavlenSplash RUNTIME DESTINATION ${TAVLEN_HELPER_FOLDER})

install(FILES data/Tavlen.glade DESTINATION ${TAVLEN_PROGRAM_FOLDER})
install(DIRECTORY ${CMAKE_BINARY_DIR}/translations ${CMAKE_BINARY_DIR}/Help
  ${CMAKE_BINARY_DIR}/Sample DESTINATION ${TAVLEN_PROGRAM_FOLDER})
# The program starts TavlenSplash from its program folder: a relative link
# there, made in the build folder and installed as a link.
file(RELATIVE_PATH splash_target /${TAVLEN_PROGRAM_FOLDER} /${TAVLEN_HELPER_FOLDER}/TavlenSplash)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${splash_target} ${CMAKE_BINARY_DIR}/install-links/TavlenSplash SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/TavlenSplash DESTINATION ${TAVLEN_PROGRAM_FOLDER})

install(FILES data/desktop/${TAVLEN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/${TAVLEN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/desktop/${TAVLEN_APP_ID}.mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TAVLEN_APP_ID}.xml)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The package's documentation as Debian has it: the copyright file in the
# machine-readable format, and the changelog compressed without a time stamp
# (so the same sources give the same package).
set(TAVLEN_DOC_FOLDER ${CMAKE_INSTALL_DATADIR}/doc/tavlen)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(tavlen_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES data/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${TAVLEN_DOC_FOLDER})

# The manual pages of the two programs, with the version and the date of the
# release filled in, compressed as the changelog is.
set(TAVLEN_RELEASE_DATE 2025-11-20)
foreach(page tavlen tavlen-cli)
  configure_file(data/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/man/${page}.1 > ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
    COMMENT "Compressing the manual page of ${page}")
  list(APPEND TAVLEN_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(tavlen_man_pages ALL DEPENDS ${TAVLEN_MAN_PAGES})
install(FILES ${TAVLEN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Installed straight onto a system (no DESTDIR, not packaged), the desktop
# learns of the new type, entry and icons at once; a package leaves that to
# the package manager's triggers, and these caches must not go into it.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND NOT CPACK_GENERATOR)
    set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    foreach(step
        \"update-mime-database;\${share}/mime\"
        \"update-desktop-database;-q;\${share}/applications\"
        \"gtk-update-icon-cache;-q;-t;-f;\${share}/icons/hicolor\")
      list(GET step 0 tool)
      find_program(found_\${tool} \${tool})
      if(found_\${tool})
        list(REMOVE_AT step 0)
        message(STATUS \"Running \${tool}\")
        execute_process(COMMAND \${found_\${tool}} \${step})
      endif()
    endforeach()
  endif()
")
