# What `cmake --install` puts under its prefix, and the Debian package CPack makes of it.
#
#   lib/kestrad/        the program with its libraries, the language libraries in resource/ and
#                       the hatch patterns in Hatch/: the program finds them all beside itself
#   bin/Kestrad         a link to the program
#   share/applications, share/mime/packages, share/metainfo, share/icons/hicolor
#                       the desktop's files of the build tree (resources/CMakeLists.txt)
#   share/doc/kestrad   the copyright and the change log of the package

set(KESTRAD_INSTALL_PROGRAM_DIR lib/kestrad)

install(TARGETS Kestrad ViVoru TqGe TqConvOC TqPlot Quoidel RuRuvaRari RaRIZudu DaVazOdir DaDurEruz
  RUNTIME DESTINATION ${KESTRAD_INSTALL_PROGRAM_DIR}
  LIBRARY DESTINATION ${KESTRAD_INSTALL_PROGRAM_DIR})
install(TARGETS TqResourceENG TqResourceJPN
  LIBRARY DESTINATION ${KESTRAD_INSTALL_PROGRAM_DIR}/resource)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Hatch DESTINATION ${KESTRAD_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${KESTRAD_SHARE_DIR}/mime ${KESTRAD_SHARE_DIR}/metainfo ${KESTRAD_SHARE_DIR}/icons
  DESTINATION share)

set(_doc_dir ${CMAKE_BINARY_DIR}/share/doc/kestrad)
set(_doc_files ${_doc_dir}/changelog.gz ${_doc_dir}/Kestrad.1.gz)
# Debian wants its documents compressed at the highest level and without a time stamp.
add_custom_command(OUTPUT ${_doc_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_doc_dir}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh
    ${PROJECT_SOURCE_DIR}/resources/desktop/changelog ${_doc_dir}/changelog.gz
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh
    ${PROJECT_SOURCE_DIR}/resources/desktop/Kestrad.1 ${_doc_dir}/Kestrad.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/desktop/changelog
    ${PROJECT_SOURCE_DIR}/resources/desktop/Kestrad.1
  VERBATIM)
add_custom_target(kestrad_package_docs ALL DEPENDS ${_doc_files})
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/copyright ${_doc_dir}/changelog.gz
  DESTINATION share/doc/kestrad)
install(FILES ${_doc_dir}/Kestrad.1.gz DESTINATION share/man/man1)

# The link in bin/, and the desktop entry: it names the program as "Kestrad" where the prefix's
# bin/ is on every user's PATH, and by its full path elsewhere (a prefix such as ~/.local).
install(CODE "set(KESTRAD_INSTALL_DESKTOP_ENTRY [[${KESTRAD_SHARE_DIR}/applications/${KESTRAD_APP_ID}.desktop]])")
install(CODE [[
  set(_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${_root}/bin")
  file(CREATE_LINK ../lib/kestrad/Kestrad "${_root}/bin/Kestrad" SYMBOLIC)
  message(STATUS "Installing: ${_root}/bin/Kestrad")
  file(READ "${KESTRAD_INSTALL_DESKTOP_ENTRY}" _entry)
  if(NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(_program "${CMAKE_INSTALL_PREFIX}/bin/Kestrad")
    string(REPLACE "\\" "\\\\" _try_exec "${_program}")
    # An argument of Exec in double quotes, its quotes, dollars, back quotes and backslashes
    # escaped, and then every backslash escaped once more as in every string of the entry.
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _exec "${_program}")
    string(REPLACE "\\" "\\\\" _exec "${_exec}")
    string(REPLACE "%" "%%" _exec "${_exec}")
    string(REPLACE "\nTryExec=Kestrad\n" "\nTryExec=${_try_exec}\n" _entry "${_entry}")
    string(REPLACE "\nExec=Kestrad " "\nExec=\"${_exec}\" " _entry "${_entry}")
  endif()
  get_filename_component(_name "${KESTRAD_INSTALL_DESKTOP_ENTRY}" NAME)
  file(MAKE_DIRECTORY "${_root}/share/applications")
  file(WRITE "${_root}/share/applications/${_name}" "${_entry}")
  message(STATUS "Installing: ${_root}/share/applications/${_name}")
]])

# cpack -G DEB in the Release build: kestrad_<version>_<arch>.deb. The library dependencies come
# from dpkg-shlibdeps (Qt's X11 platform plugin and SVG icon engine come with the libraries); the
# rest are what the program loads at run time: the fonts and translations of the Japanese
# interface and the image formats it inserts; and the desktop's caches, without which the MIME
# types are unknown and a double click on a drawing finds no program (a minimal system lacks them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrad)
set(CPACK_PACKAGE_VENDOR Talwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrad developers <kestrad@talwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D drafting program in English and Japanese")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Kestrad draws lines, arcs, circles, ellipses, polylines and splines with\n"
  "snapping, edits them, dimensions, hatches and annotates them, organises\n"
  "drawings in layers, papers and part drawings, prints them and exchanges\n"
  "them as DXF and PDF. Its user interface is English or Japanese.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.talwick.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-noto-cjk | fonts-ipafont, qt6-translations-l10n, qt6-image-formats-plugins,"
  " desktop-file-utils, shared-mime-info")
string(JOIN "" CPACK_DEBIAN_PACKAGE_RECOMMENDS ${CPACK_DEBIAN_PACKAGE_RECOMMENDS})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
