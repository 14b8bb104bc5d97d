# Installing as a desktop program, and the Debian package.
#
#   cmake --install build --prefix /usr/local     # or a staging folder with DESTDIR
#   (cd build && cpack -G DEB)                     # quindelo_<version>_<arch>.deb
#
# The programs (bin/) and the default application folder (share/quindelo/appfolder) install
# themselves; here the desktop entry, the icon and the board file type join them. The caches of
# desktop entries, MIME types and icons are brought up to date by the triggers of the packages
# that own them, so the Debian package needs no scripts of its own.

if(NOT QUINDELO_WITH_QT)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/quindelo-editor.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quindelo.xml DESTINATION share/mime/packages)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/AppIcon${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME quindelo-editor.png)
endforeach()

set(QUINDELO_PACKAGE_MAINTAINER "Quindelo makers <boards@quindelo.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quindelo")
set(CPACK_PACKAGE_CONTACT ${QUINDELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board editor for the Quindelo sliding-tile puzzle")
set(CPACK_PACKAGE_DESCRIPTION [=[
Puzzle authors lay out boards for the Quindelo sliding-tile puzzle game
with it: blocks, tiles, links, jump pairs, turns and painted text. A board
test-plays in place with the game's own sliding rules, optionally from a
scrambled start, and is kept in the game's board files byte for byte.

The package holds the editor, quindelo-editor, the command-line tool
quindelo-board, and the default application folder with graphics sets,
move sounds, sample boards and the help page.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUINDELO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://quindelo.example")
# Dependencies come from the libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Whoever installs these also keeps the caches of file types, desktop entries and icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
