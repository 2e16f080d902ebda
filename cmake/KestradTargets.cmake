# Common settings for the project's own targets.

add_library(kestrad_warnings INTERFACE)
target_compile_options(kestrad_warnings INTERFACE -Wall -Wextra -Werror
  # A unity batch includes sources as if they were headers, where g++ warns
  # about classes that hold a type of the source's anonymous namespace.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)

add_library(kestrad_sanitizers INTERFACE)
if(KESTRAD_SANITIZE)
  target_compile_options(kestrad_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kestrad_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(KESTRAD_SANITIZE_THREAD)
  if(KESTRAD_SANITIZE OR KESTRAD_FUZZ)
    message(FATAL_ERROR "KESTRAD_SANITIZE_THREAD cannot be combined with KESTRAD_SANITIZE or KESTRAD_FUZZ")
  endif()
  target_compile_options(kestrad_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kestrad_sanitizers INTERFACE -fsanitize=thread)
  target_compile_definitions(kestrad_sanitizers INTERFACE KESTRAD_THREAD_SANITIZER=1)
  # Every program gets the options that Qt, not being instrumented, needs.
  set(KESTRAD_TSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/tsan/suppressions.txt)
  configure_file(${PROJECT_SOURCE_DIR}/tests/tsan/ThreadSanitizerDefaults.cpp.in
    ${PROJECT_BINARY_DIR}/ThreadSanitizerDefaults.cpp @ONLY)
  target_sources(kestrad_sanitizers INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_BINARY_DIR}/ThreadSanitizerDefaults.cpp>)
endif()
if(KESTRAD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTRAD_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for every library the fuzzers reach; only the fuzzers link the engine.
  # A double converted to an integer or float it does not fit is undefined
  # behaviour that -fsanitize=undefined leaves unchecked: the fuzzers check
  # it too, and stop at the first report like at any other.
  target_compile_options(kestrad_sanitizers INTERFACE -fsanitize=fuzzer-no-link
    -fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
  target_link_options(kestrad_sanitizers INTERFACE -fsanitize=float-cast-overflow)
endif()

# Applies the project's compile settings to one of our targets.
function(kestrad_target target)
  target_link_libraries(${target} PRIVATE kestrad_warnings kestrad_sanitizers)
  target_compile_definitions(${target} PRIVATE
    QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Precompiled Qt headers for the UI targets: all of them share one header set,
# so a target can reuse another's PCH when their flags match.
set(KESTRAD_QT_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray>
  <QtCore/QList> <QtCore/QVariant> <QtCore/QPointer> <QtCore/QTimer>
  <QtGui/QPainter> <QtWidgets/QWidget> <QtWidgets/QApplication>
  <QtWidgets/QMainWindow> <QtGui/QAction> <QtWidgets/QMenu>)
function(kestrad_qt_pch target)
  target_precompile_headers(${target} PRIVATE ${KESTRAD_QT_PCH_HEADERS})
endfunction()

# A shared library of ours: only what its export macro marks is visible.
function(kestrad_shared_library target)
  add_library(${target} SHARED ${ARGN})
  kestrad_target(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Debian wants every shared library to name libc, also one that reaches the C library only
  # through libstdc++ or Qt (and the language libraries, which hold nothing but data).
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
endfunction()

# Open CASCADE's imported targets carry no include folder; as SYSTEM its
# headers' warnings stay out of our -Werror build.
function(kestrad_link_occ target scope)
  target_include_directories(${target} SYSTEM ${scope} ${OpenCASCADE_INCLUDE_DIR})
  target_link_libraries(${target} ${scope} TKernel TKMath TKG2d TKGeomBase TKGeomAlgo)
endfunction()

# mold links the large sanitized test programs several times faster than the
# default linker; thin archives keep the static libraries from copying every
# object again on each change.
find_program(KESTRAD_MOLD mold)
if(KESTRAD_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=mold KESTRAD_HAVE_MOLD)
  if(KESTRAD_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
