# Installation and packaging of the kit: the three programs go to bin/ and
# their manual pages to share/man/man1/ under the install prefix, and CPack
# makes a Debian package of the same files (cpack -G DEB in a build
# directory). The top-level CMakeLists.txt includes this file last, once the
# program targets exist.
include(GNUInstallDirs)

# The programs of the kit; each has its manual page man/<program>.1.
set(FUSEKIT_PROGRAMS fusedec addhead striphead)

install(TARGETS ${FUSEKIT_PROGRAMS}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM FUSEKIT_PROGRAMS PREPEND ${PROJECT_SOURCE_DIR}/man/ OUTPUT_VARIABLE man_pages)
list(TRANSFORM man_pages APPEND .1)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME fusekit)
set(CPACK_PACKAGE_VENDOR "fusekit")
set(CPACK_PACKAGE_CONTACT "fusekit maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "fuse-map to equation converter and disk-file image tools")
set(CPACK_PACKAGE_DESCRIPTION
    "fusedec turns the 2048-byte fuse map of a programmable logic array into
sum-of-products equations, naming the pins from a C header that it reads
through its own small C preprocessor. addhead wraps a file into a disk-file
image with a 17-byte header and checksum; striphead takes the data back out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The package ships the programs without their debugging information.
set(CPACK_STRIP_FILES ON)
# The package's dependencies (the C and C++ runtime libraries) are read off
# the programs by dpkg-shlibdeps where dpkg-dev provides it.
find_program(FUSEKIT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FUSEKIT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

if(FUSEKIT_TESTS)
  add_subdirectory(tests/install)
endif()
