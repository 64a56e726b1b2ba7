# Helpers that give every subsystem folder the same shape: one static library from the folder's
# sources and one GoogleTest executable from its tests/ folder.

# rw_add_subsystem(<target> [DEPENDS <libraries>...] [TEST_DEPENDS <libraries>...])
#   Library <target> from <folder>/*.cpp and <folder>/detail/*.cpp; headers are included from the
#   source root ("Utilities/Intervals.h"). When <folder>/tests/ holds *.cpp files, adds the test
#   executable <target>Tests, linked to gtest_main, whose tests ctest finds by itself.
function(rw_add_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    rw_add_test_executable(${target}Tests SOURCES ${test_sources} DEPENDS ${target} ${ARG_TEST_DEPENDS})
  endif()
endfunction()

# rw_add_test_executable(<name> SOURCES <files>... [DEPENDS <libraries>...])
#   A GoogleTest executable run from its own source folder's tests/ (so tests find their data
#   there), with RW_SOURCE_DIR and RW_BINARY_DIR in its environment.
function(rw_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    RW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "RW_SOURCE_DIR=${PROJECT_SOURCE_DIR};RW_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
