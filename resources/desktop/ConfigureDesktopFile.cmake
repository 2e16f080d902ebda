# cmake -P ConfigureDesktopFile.cmake -DTEMPLATE=<file.in> -DOUTPUT=<file> -DENG_TABLE=<strings.txt>
#   -DJPN_TABLE=<strings.txt> -DAPP_ID=<id> -DVERSION=<x.y> -DRELEASE_DATE=<yyyy-mm-dd>
#
# Writes one of the desktop's files (entry, MIME types, AppStream data) from its template: each
# @ENG:<id>@ and @JPN:<id>@ becomes the string of that id in the English or Japanese table,
# escaped for XML when the output is an XML file, so the desktop shows the program's own texts.
# @APP_ID@, @VERSION@ and @RELEASE_DATE@ become the values given.

cmake_minimum_required(VERSION 3.25)

foreach(_arg TEMPLATE OUTPUT ENG_TABLE JPN_TABLE APP_ID VERSION RELEASE_DATE)
  if(NOT DEFINED ${_arg})
    message(FATAL_ERROR "ConfigureDesktopFile.cmake: ${_arg} is not set")
  endif()
endforeach()

file(READ "${TEMPLATE}" _text)
file(READ "${ENG_TABLE}" _table_ENG)
file(READ "${JPN_TABLE}" _table_JPN)
set(_table_ENG "\n${_table_ENG}")
set(_table_JPN "\n${_table_JPN}")
set(_xml FALSE)
if(OUTPUT MATCHES "\\.xml$")
  set(_xml TRUE)
endif()

string(REGEX MATCHALL "@(ENG|JPN):[0-9]+@" _placeholders "${_text}")
list(REMOVE_DUPLICATES _placeholders)
foreach(_placeholder IN LISTS _placeholders)
  string(REGEX MATCH "^@(ENG|JPN):([0-9]+)@$" _ "${_placeholder}")
  set(_language "${CMAKE_MATCH_1}")
  set(_id "${CMAKE_MATCH_2}")
  string(REGEX MATCH "\n${_id}\t[^\r\n]*" _line "${_table_${_language}}")
  if(_line STREQUAL "")
    message(FATAL_ERROR "${TEMPLATE}: the ${_language} table has no string ${_id}")
  endif()
  string(REGEX REPLACE "^\n[0-9]+\t" "" _value "${_line}")
  # One line each: the table's escapes for line feeds and tabs have no place here.
  if(_value MATCHES "\\\\[nt]")
    message(FATAL_ERROR "${TEMPLATE}: string ${_id} (${_language}) is not a single line")
  endif()
  string(REPLACE "\\\\" "\\" _value "${_value}")
  if(_xml)
    string(REPLACE "&" "&amp;" _value "${_value}")
    string(REPLACE "<" "&lt;" _value "${_value}")
    string(REPLACE ">" "&gt;" _value "${_value}")
  endif()
  string(REPLACE "${_placeholder}" "${_value}" _text "${_text}")
endforeach()

string(REPLACE "@APP_ID@" "${APP_ID}" _text "${_text}")
string(REPLACE "@VERSION@" "${VERSION}" _text "${_text}")
string(REPLACE "@RELEASE_DATE@" "${RELEASE_DATE}" _text "${_text}")
if(_text MATCHES "@[A-Z_:0-9]+@")
  message(FATAL_ERROR "${TEMPLATE}: unknown placeholder ${CMAKE_MATCH_0}")
endif()

file(WRITE "${OUTPUT}" "${_text}")
