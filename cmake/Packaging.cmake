# Installing as a desktop program, and the Debian package.
#
#   cmake --install build --prefix /usr/local     # or a staging folder with DESTDIR
#   (cd build && cpack -G DEB)                     # quindelo_<version>_<arch>.deb
#
# The programs (bin/) and the default application folder (share/quindelo/appfolder) install
# themselves; here the desktop entry, the icon, the board file type, the AppStream metadata, the
# manual pages, the copyright and the changelog join them. The caches of
# desktop entries, MIME types and icons are brought up to date by the triggers of the packages
# that own them, so the Debian package needs no scripts of its own.

if(NOT QUINDELO_WITH_QT)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/example.quindelo.editor.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quindelo.xml DESTINATION share/mime/packages)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/AppIcon${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME quindelo-editor.png)
endforeach()

set(QUINDELO_PACKAGE_MAINTAINER "Quindelo makers <boards@quindelo.example>"
  CACHE STRING "Maintainer field of the Debian package")

# The copyright, the changelog and the AppStream metadata (the desktop file's id, so that software
# centres list the editor), and the manual pages written from the programs' own usage texts.
# The changelog and the releases of the metadata come from packaging/NEWS.
if(UNIX AND NOT APPLE)
  set(pkgdir ${CMAKE_BINARY_DIR}/packaging)
  set(metainfo ${pkgdir}/example.quindelo.editor.metainfo.xml)
  add_custom_command(
    OUTPUT ${pkgdir}/changelog.gz ${metainfo}
    COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/packaging/NEWS
      -DVERSION=${PROJECT_VERSION} -DPACKAGE=quindelo -DMAINTAINER=${QUINDELO_PACKAGE_MAINTAINER}
      -DMETAINFO_IN=${PROJECT_SOURCE_DIR}/packaging/example.quindelo.editor.metainfo.xml.in
      -DCHANGELOG=${pkgdir}/changelog.gz -DMETAINFO=${metainfo}
      -P ${PROJECT_SOURCE_DIR}/cmake/ReleaseFiles.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/NEWS
      ${PROJECT_SOURCE_DIR}/packaging/example.quindelo.editor.metainfo.xml.in
      ${PROJECT_SOURCE_DIR}/cmake/ReleaseFiles.cmake
    COMMENT "Writing the changelog and the AppStream metadata"
    VERBATIM)
  set(package_files ${pkgdir}/changelog.gz ${metainfo})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${pkgdir}/changelog.gz
    DESTINATION share/doc/quindelo)
  install(FILES ${metainfo} DESTINATION share/metainfo)

  # The programs run here for their usage texts: not when cross-compiling, nor in the sanitizer
  # build, whose programs report the memory Qt keeps at exit.
  if(NOT CMAKE_CROSSCOMPILING AND NOT QUINDELO_SANITIZE)
    foreach(program quindelo-board quindelo-editor)
      add_custom_command(
        OUTPUT ${pkgdir}/${program}.1 ${pkgdir}/${program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/${program}.1.in -DOUTPUT=${pkgdir}/${program}.1
          -DVERSION=${PROJECT_VERSION} -DNEWS=${PROJECT_SOURCE_DIR}/packaging/NEWS
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
        DEPENDS ${program} ${PROJECT_SOURCE_DIR}/packaging/${program}.1.in
          ${PROJECT_SOURCE_DIR}/packaging/NEWS ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
      list(APPEND package_files ${pkgdir}/${program}.1.gz)
      install(FILES ${pkgdir}/${program}.1.gz DESTINATION share/man/man1)
    endforeach()
    if(QUINDELO_BUILD_TESTS)
      find_program(QUINDELO_MAN man)
      add_test(NAME packaging_man_pages COMMAND ${CMAKE_COMMAND}
        -DBOARD=$<TARGET_FILE:quindelo-board> -DEDITOR=$<TARGET_FILE:quindelo-editor>
        -DMANDIR=${pkgdir} -DVERSION=${PROJECT_VERSION} -DMAN=${QUINDELO_MAN}
        -P ${PROJECT_SOURCE_DIR}/tests/packaging.cmake)
      set_tests_properties(packaging_man_pages PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
  endif()
  add_custom_target(quindelo_package_files ALL DEPENDS ${package_files})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quindelo")
set(CPACK_PACKAGE_CONTACT ${QUINDELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board editor for the Quindelo sliding-tile puzzle")
set(CPACK_PACKAGE_DESCRIPTION [=[
The Quindelo Board Editor is the desktop program with which puzzle authors
design boards for the Quindelo sliding-tile puzzle game: blocks, tiles,
links, jump pairs, turns and painted text. A board is test-played in place
with the game's own sliding rules, optionally from a scrambled start, and is
kept in the game's board files byte for byte.

The package holds the editor, quindelo-editor, the command-line tool
quindelo-board, which checks, converts, plays, solves and draws board files,
and the default application folder with graphics sets, move sounds, sample
boards and the help page.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUINDELO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quindelo.example")
# Dependencies come from the libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Whoever installs these also keeps the caches of file types, desktop entries and icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
