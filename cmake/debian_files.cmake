# Run by CPack once it has installed the kit into its staging directory and
# before it builds the package: gives the staged files the form a Debian
# package needs. The manual pages are compressed with gzip -9n (no name or
# time stamp inside, so the same page always gives the same bytes); the
# copyright file and the compressed Debian changelog go to
# usr/share/doc/fusekit/, and lintian's overrides for the package to
# usr/share/lintian/overrides/fusekit, all made when the build was configured.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(gzip gzip)
if(NOT gzip)
  message(FATAL_ERROR "gzip is needed to compress the manual pages and the changelog of the package")
endif()
function(compress_best file)
  execute_process(COMMAND ${gzip} -9n ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed: ${status}")
  endif()
endfunction()

set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
foreach(program IN LISTS CPACK_FUSEKIT_PROGRAMS)
  compress_best(${usr}/${CPACK_FUSEKIT_MANDIR}/man1/${program}.1)
endforeach()

set(share ${CPACK_TEMPORARY_DIRECTORY}/fusekit-debian-share)
set(source ${CPACK_FUSEKIT_DEBIAN_DIR})
file(REMOVE_RECURSE ${share})
file(MAKE_DIRECTORY ${share}/doc/fusekit ${share}/lintian/overrides)
configure_file(${source}/copyright ${share}/doc/fusekit/copyright COPYONLY)
configure_file(${source}/changelog.Debian ${share}/doc/fusekit/changelog.Debian COPYONLY)
compress_best(${share}/doc/fusekit/changelog.Debian)
configure_file(${source}/lintian-overrides ${share}/lintian/overrides/fusekit COPYONLY)
file(COPY ${share}/ DESTINATION ${usr}/share
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE ${share})

# Every folder of the package gets the usual permissions (0755), whatever the
# umask of the one who builds the package: the install step and the copies
# above make them with the umask's.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${usr}/*)
set(folders ${usr})
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
    list(APPEND folders ${entry})
  endif()
endforeach()
file(CHMOD ${folders} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
