# What `cmake --install` puts in place besides the executable and its pictures, so the tracker sits
# on a desktop like any program: a menu entry, a file type for songs (opened with the tracker, as are
# Amiga modules), a manual page, and the notices a distribution wants; and `make deb`'s package.
include(GNUInstallDirs)
set(NW_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# Manual pages and changelogs are installed compressed, as Debian has them; -n keeps the time out
# of the file, so the same sources give the same package.
set(NW_MAN_PAGE ${CMAKE_BINARY_DIR}/notewright.1.gz)
set(NW_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${NW_MAN_PAGE} ${NW_CHANGELOG}
  COMMAND gzip -9n -c ${NW_PACKAGING_DIR}/notewright.1 > ${NW_MAN_PAGE}
  COMMAND gzip -9n -c ${NW_PACKAGING_DIR}/changelog > ${NW_CHANGELOG}
  DEPENDS ${NW_PACKAGING_DIR}/notewright.1 ${NW_PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(notewright_manual ALL DEPENDS ${NW_MAN_PAGE} ${NW_CHANGELOG})

install(FILES ${NW_PACKAGING_DIR}/notewright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NW_PACKAGING_DIR}/notewright-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME notewright.xml)
install(FILES ${NW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NW_PACKAGING_DIR}/copyright ${NW_CHANGELOG} ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (make deb). The run-time libraries it depends on are read off the executable
# by dpkg-shlibdeps: SDL2, libsndfile, libpng and libadplug (for its OPL emulator), with the C and
# C++ libraries, each at the version the build linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME notewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "NOTEWRIGHT developers <notewright@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pattern music tracker for the PC speaker, AdLib and Sound Blaster Pro")
# CPack puts the summary above this as the synopsis and indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "NOTEWRIGHT is a DOS-era pattern-based music editor rebuilt for today's
desktops: the same 320 x 200 screens, keys and song files, with an emulated
OPL2 FM chip and PC speaker for sound. It writes songs for the speaker, for
one AdLib chip or for the two chips of a Sound Blaster Pro, loads Amiga
modules, and renders songs to WAV, FLAC, Ogg Vorbis or VGM files from the
command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The built-in General MIDI voice bank is read from Freedoom's WAD when it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS freedoom)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only what a user runs goes in: the test, benchmark and tool programs are never installed.
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
