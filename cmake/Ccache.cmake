# Use ccache when it is installed. The base dir and no-hash-dir settings make a
# fresh clone in another folder hit the same cache entries.
find_program(KESTRAD_CCACHE ccache)
if(KESTRAD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_kestrad_launcher
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${KESTRAD_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_kestrad_launcher} CACHE STRING "" FORCE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_kestrad_launcher} CACHE STRING "" FORCE)
endif()
