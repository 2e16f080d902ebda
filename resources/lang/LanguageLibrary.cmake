# kestrad_language_library(<target> LANGUAGE <code> TABLE <strings.txt> OUTPUT_DIRECTORY <dir>
#                          [ACCELERATORS <accelerators.txt>] [MENUS <menus.txt>])
#
# A language library: a shared library named TqResource<code>.so (no "lib" prefix, the name the
# program looks for) whose content is the string table <strings.txt> and, when given, the keyboard
# shortcut table <accelerators.txt> and the menu table <menus.txt>, each embedded byte for byte.
# Editing a table rebuilds the library.

function(kestrad_language_library target)
  cmake_parse_arguments(ARG "" "LANGUAGE;TABLE;OUTPUT_DIRECTORY;ACCELERATORS;MENUS" "" ${ARGN})
  foreach(_arg LANGUAGE TABLE OUTPUT_DIRECTORY)
    if(NOT ARG_${_arg})
      message(FATAL_ERROR "kestrad_language_library(${target}): ${_arg} is missing")
    endif()
  endforeach()
  get_filename_component(_table "${ARG_TABLE}" ABSOLUTE)
  set(_accelerators "")
  if(ARG_ACCELERATORS)
    get_filename_component(_accelerators "${ARG_ACCELERATORS}" ABSOLUTE)
  endif()
  set(_menus "")
  if(ARG_MENUS)
    get_filename_component(_menus "${ARG_MENUS}" ABSOLUTE)
  endif()
  # Called from other folders too (tests), so not relative to the caller.
  set(_embed ${PROJECT_SOURCE_DIR}/resources/lang/EmbedStringTable.cmake)
  set(_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp)
  add_custom_command(
    OUTPUT ${_source}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${_table} -DLANGUAGE=${ARG_LANGUAGE} -DOUTPUT=${_source}
            -DACCELERATORS=${_accelerators} -DMENUS=${_menus} -P ${_embed}
    DEPENDS ${_table} ${_accelerators} ${_menus} ${_embed}
    COMMENT "Embedding the ${ARG_LANGUAGE} string table"
    VERBATIM)
  kestrad_shared_library(${target} ${_source})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME TqResource${ARG_LANGUAGE}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    AUTOMOC OFF
    AUTOUIC OFF
    AUTORCC OFF)
endfunction()
