# cmake -P EmbedStringTable.cmake -DTABLE=<strings.txt> -DLANGUAGE=<code> -DOUTPUT=<file.cpp>
#   [-DACCELERATORS=<accelerators.txt>] [-DMENUS=<menus.txt>]
#
# Writes the source of one language library: the table's raw bytes, unchanged, and the two
# C functions the program looks up; with ACCELERATORS also the keyboard shortcut table and its
# function, with MENUS the menu table and its function. The tables are parsed by the program when
# it loads the library, so each format has exactly one reader.

foreach(_arg TABLE LANGUAGE OUTPUT)
  if(NOT DEFINED ${_arg})
    message(FATAL_ERROR "EmbedStringTable.cmake: ${_arg} is not set")
  endif()
endforeach()
# The code becomes a C string literal and part of a file name.
if(NOT LANGUAGE MATCHES "^[A-Za-z0-9_]+$")
  message(FATAL_ERROR "EmbedStringTable.cmake: bad language code \"${LANGUAGE}\"")
endif()

# The bytes of a file as the body of a C array: sixteen hex literals a line.
function(_kestrad_c_bytes file out_bytes out_size)
  file(READ "${file}" _hex HEX)
  string(LENGTH "${_hex}" _hex_length)
  math(EXPR _size "${_hex_length} / 2")
  string(REPEAT "[0-9a-f]" 32 _line_pattern)
  string(REGEX REPLACE "(${_line_pattern})" "\\1\n    " _hex "${_hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _bytes "${_hex}")
  string(REGEX REPLACE " +\n" "\n" _bytes "${_bytes}")
  set(${out_bytes} "${_bytes}" PARENT_SCOPE)
  set(${out_size} "${_size}" PARENT_SCOPE)
endfunction()

_kestrad_c_bytes("${TABLE}" _bytes _size)

# Only the table's last folder and name, so the source is the same in every clone (ccache).
get_filename_component(_table_name "${TABLE}" NAME)
get_filename_component(_table_folder "${TABLE}" DIRECTORY)
get_filename_component(_table_folder "${_table_folder}" NAME)
set(_source "// Generated from ${_table_folder}/${_table_name} by EmbedStringTable.cmake: edit the table, not this file.

namespace {

// A terminating zero keeps the array non-empty for an empty table; the size excludes it.
const unsigned char kTable[] = {
    ${_bytes}0x00};

}  // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const char* TqResourceGetStringTable(
    unsigned long* size) {
    if (size != nullptr) {
        *size = ${_size}ul;
    }
    return reinterpret_cast<const char*>(kTable);
}

extern \"C\" __attribute__((visibility(\"default\"))) const char* TqResourceGetLanguageCode() {
    return \"${LANGUAGE}\";
}
")
if(DEFINED ACCELERATORS AND NOT ACCELERATORS STREQUAL "")
  _kestrad_c_bytes("${ACCELERATORS}" _accel_bytes _accel_size)
  string(APPEND _source "
namespace {

const unsigned char kAccelerators[] = {
    ${_accel_bytes}0x00};

}  // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const char* TqResourceGetAcceleratorTable(
    unsigned long* size) {
    if (size != nullptr) {
        *size = ${_accel_size}ul;
    }
    return reinterpret_cast<const char*>(kAccelerators);
}
")
endif()

if(DEFINED MENUS AND NOT MENUS STREQUAL "")
  _kestrad_c_bytes("${MENUS}" _menu_bytes _menu_size)
  string(APPEND _source "
namespace {

const unsigned char kMenus[] = {
    ${_menu_bytes}0x00};

}  // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const char* TqResourceGetMenuTable(
    unsigned long* size) {
    if (size != nullptr) {
        *size = ${_menu_size}ul;
    }
    return reinterpret_cast<const char*>(kMenus);
}
")
endif()

# Rewrite only on change, so an unchanged table does not relink the library.
set(_old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _source)
  file(WRITE "${OUTPUT}" "${_source}")
endif()
