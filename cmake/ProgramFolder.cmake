# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the program folder inside the build folder: Tavlen.glade, Help/,
# Sample/, icons/, COPYING, translations/langs.json and one compiled catalog
# per translations/<code>/Tavlen.po.
set(TAVLEN_DATA_OUTPUTS)

configure_file(${CMAKE_SOURCE_DIR}/data/Tavlen.glade ${CMAKE_BINARY_DIR}/Tavlen.glade COPYONLY)
# Help/ holds the pages and, in images/<code>/, their pictures; Sample/ the
# sample project that Help > Open Sample Project copies (its sources, beside
# it in data/Sample/source/, stay out of the program folder).
function(tavlen_copy_data_files folder pattern)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data/${folder}
    ${CMAKE_SOURCE_DIR}/data/${folder}/${pattern})
  list(FILTER files EXCLUDE REGEX "^source/")
  foreach(file ${files})
    configure_file(${CMAKE_SOURCE_DIR}/data/${folder}/${file} ${CMAKE_BINARY_DIR}/${folder}/${file}
      COPYONLY)
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
endfunction()
tavlen_copy_data_files(Help *)
tavlen_copy_data_files(Sample *.tvdata)
# Run from the build folder, the program finds its icon in icons/ and the
# licence's text for the About dialog in COPYING where the system keeps none;
# installed, the icon theme and the system's licence texts hold them.
tavlen_copy_data_files(icons *)
configure_file(${CMAKE_SOURCE_DIR}/COPYING ${CMAKE_BINARY_DIR}/COPYING COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/translations/langs.json
  ${CMAKE_BINARY_DIR}/translations/langs.json COPYONLY)

file(GLOB PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/translations/*/Tavlen.po)
foreach(po ${PO_FILES})
  get_filename_component(dir ${po} DIRECTORY)
  get_filename_component(code ${dir} NAME)
  set(mo ${CMAKE_BINARY_DIR}/translations/${code}/LC_MESSAGES/Tavlen.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations/${code}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po} COMMENT "Compiling the ${code} catalog")
  list(APPEND TAVLEN_DATA_OUTPUTS ${mo})
endforeach()
add_custom_target(tavlen_data ALL DEPENDS ${TAVLEN_DATA_OUTPUTS})
add_dependencies(tavlen tavlen_data TavlenSplash)
