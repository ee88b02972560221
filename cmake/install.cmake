# Installation and packaging of the kit: the programs go to bin/, their
# manual pages to share/man/man1/ and the example designs to
# share/doc/fusekit/examples/ under the install prefix, and CPack makes a
# Debian package of the same files (cpack -G DEB in a build directory), with
# the pages compressed and the copyright and changelog files Debian asks for.
# The top-level CMakeLists.txt includes this file last, once the program
# targets exist.
include(GNUInstallDirs)

# The programs of the kit; each has its manual page man/<program>.1.in.
set(FUSEKIT_PROGRAMS fusedec addhead striphead jedconv fuseasm)

# The pages, with the version and release date put into their .TH lines.
set(man_pages)
foreach(program IN LISTS FUSEKIT_PROGRAMS)
  configure_file(${PROJECT_SOURCE_DIR}/man/${program}.1.in ${PROJECT_BINARY_DIR}/man/${program}.1 @ONLY)
  list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${program}.1)
endforeach()

# The pages as plain text beside their sources, for readers in a browser:
# cmake --build build --target man_text writes man/<program>.1.txt anew
# after a page has changed (the test install.man_text says when).
set(man_text_commands)
foreach(program IN LISTS FUSEKIT_PROGRAMS)
  list(APPEND man_text_commands COMMAND sh ${PROJECT_SOURCE_DIR}/man/render_text.sh
       ${PROJECT_BINARY_DIR}/man/${program}.1 ${PROJECT_SOURCE_DIR}/man/${program}.1.txt)
endforeach()
add_custom_target(man_text ${man_text_commands} VERBATIM
                  COMMENT "Rendering the manual pages as text into ${PROJECT_SOURCE_DIR}/man")

install(TARGETS ${FUSEKIT_PROGRAMS}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The example designs, each its equations, its pin header and its fuse file,
# go with the documentation: share/doc/fusekit/examples.
set(FUSEKIT_EXAMPLES
    README.md pal16l8_pins.h
    decoder.eqn decoder.h decoder.bin decoder.jed
    counter.eqn counter.h counter.jed
    decoder_pal16l8.eqn decoder_pal16l8.h decoder_pal16l8.jed
    decoder_pal16l8_high.bin decoder_pal16l8_low.bin
    stepper_pal16r8.eqn stepper_pal16r8.h stepper_pal16r8.jed
    glue_pal20l8.eqn glue_pal20l8.h glue_pal20l8.jed
    dram_pal22v10.eqn dram_pal22v10.h dram_pal22v10.jed)
list(TRANSFORM FUSEKIT_EXAMPLES PREPEND ${PROJECT_SOURCE_DIR}/examples/ OUTPUT_VARIABLE example_files)
install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Whoever builds the package for others puts their own name and address here.
set(FUSEKIT_MAINTAINER "fusekit packager <packager@example.org>" CACHE STRING
    "Maintainer field of the Debian package: name <address>")
# The Debian revision of the package: the first packaging of each release is 1.
set(FUSEKIT_DEBIAN_REVISION 1)

set(CPACK_PACKAGE_NAME fusekit)
set(CPACK_PACKAGE_VENDOR "the fusekit authors")
set(CPACK_PACKAGE_CONTACT "${FUSEKIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FUSEKIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FUSEKIT_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "PAL and GAL fuses to equations and back, GAL replacements, disk-image tools")
set(CPACK_PACKAGE_DESCRIPTION
    "For reading the logic out of old boards. fusedec turns the fuses of a PAL
or GAL, as a device programmer reads them out into a JEDEC file or a fuse
map, into sum-of-products equations, or into a Verilog module: the 20- and
24-pin PALs, the 16V8, 20V8 and 22V10 GALs and their PALCE and ATF parts,
named as the kit lists them or as printed on the chip. A C header names the
pins, read through fusedec's own small C preprocessor; without a device it
reads the 2048-byte fuse map of a 16-input, 8-output array. fuseasm
assembles such equations, edited or written anew, into a device's JEDEC
file, proven to do what they say. jedconv converts JEDEC files to fuse maps
and back, writes the JEDEC file of the GAL that takes a PAL's place, proven
to do what the PAL does, and compares two files' logic. addhead wraps a file
into a disk-file image with a 17-byte header and checksum; striphead takes
the data back out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The package ships the programs without their debugging information.
set(CPACK_STRIP_FILES ON)
# The package's dependencies (the C and C++ runtime libraries) are read off
# the programs by dpkg-shlibdeps where dpkg-dev provides it.
find_program(FUSEKIT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FUSEKIT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The files only the package carries, made here and put in place by
# cmake/debian_files.cmake once CPack has installed the kit into its staging
# directory: the copyright file (the licence in Debian's machine-readable
# form) and the Debian changelog, both under usr/share/doc/fusekit/, and
# lintian's overrides for the package.
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
# The licence's own text, after its title and copyright line, indented by one
# blank with " ." for each empty line, as a copyright file holds it.
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
string(SUBSTRING ${FUSEKIT_RELEASE_DATE} 0 4 release_year)
file(WRITE ${debian_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: fusekit

Files: *
Copyright: ${release_year} the fusekit authors
License: Expat
Comment: The MIT licence, which Debian names Expat.

License: Expat
${licence}
")

# The changelog's date line, in the form Debian's changelog asks for, from the
# release date; the day of the week by counting days in the civil calendar.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok ${FUSEKIT_RELEASE_DATE})
if(NOT date_ok)
  message(FATAL_ERROR "FUSEKIT_RELEASE_DATE must be YYYY-MM-DD, not ${FUSEKIT_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "1${CMAKE_MATCH_2} - 100")
math(EXPR day "1${CMAKE_MATCH_3} - 100")
# Years counted from March, from 1600 on (a multiple of 400, so the leap rules
# stay the same): January and February count as months 10 and 11 of the year
# before.
if(month LESS_EQUAL 2)
  math(EXPR march_year "${year} - 1 - 1600")
  math(EXPR march_month "${month} + 9")
else()
  math(EXPR march_year "${year} - 1600")
  math(EXPR march_month "${month} - 3")
endif()
math(EXPR days "${march_year} * 365 + ${march_year} / 4 - ${march_year} / 100 + ${march_year} / 400
                + (153 * ${march_month} + 2) / 5 + ${day} - 1")
# 135080 days from 1600-03-01 to 1970-01-01, a Thursday.
math(EXPR weekday "(${days} - 135080 + 4 + 7 * 100000) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(changelog_date "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000")
file(WRITE ${debian_dir}/changelog.Debian
"fusekit (${PROJECT_VERSION}-${FUSEKIT_DEBIAN_REVISION}) unstable; urgency=medium

  * Package of the fusekit ${PROJECT_VERSION} release.

 -- ${FUSEKIT_MAINTAINER}  ${changelog_date}
")

# lintian takes a first Debian revision that closes no bug for a package
# about to enter Debian without closing its "intent to package" bug. This
# package is built from the kit's sources for its users, not uploaded to
# Debian, so that warning does not apply to it.
file(WRITE ${debian_dir}/lintian-overrides
"# Built from the upstream sources for direct use, not uploaded to Debian:
# there is no intent-to-package bug to close.
fusekit: initial-upload-closes-no-bugs
")

set(CPACK_FUSEKIT_DEBIAN_DIR ${debian_dir})
set(CPACK_FUSEKIT_PROGRAMS ${FUSEKIT_PROGRAMS})
set(CPACK_FUSEKIT_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_files.cmake)
include(CPack)

if(FUSEKIT_TESTS)
  add_subdirectory(tests/install)
endif()
