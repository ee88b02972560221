# One static library per layer of fusedec. A layer lists in DEPS only the
# layers right beneath it; those further down come with them. No layer is
# listed by one below it, so the link graph has no cycle, and a call that goes
# up a layer (or across to a layer not listed) fails to link.
#
#   fusekit_layer(<target> SOURCES <file>... [TESTS <file>...]
#                 [DEPS <layer>...] [TEST_DEPS <library>...])
#
# SOURCES and TESTS are paths relative to the folder of the calling
# CMakeLists.txt. The TESTS form one test program, <target>_tests, that links
# the layer (and so what lies below it) and TEST_DEPS, which are test helpers
# only, never another layer of fusedec.
function(fusekit_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;TESTS;DEPS;TEST_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # Headers are included by their path from the top of the repository
  # ("fusedec/floor/platform.h"), so the top is the one folder exported; a
  # folder of one layer alone cannot be exported without changing that form
  # in every include. The link graph is what keeps the layers apart.
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})

  if(FUSEKIT_TESTS AND ARG_TESTS)
    add_executable(${name}_tests ${ARG_TESTS})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()
