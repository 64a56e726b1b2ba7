# Helpers that give every subsystem folder the same shape: one static library from the folder's
# sources and one GoogleTest executable from its tests/ folder.
#
# Build speed. A folder may ask for two things, each off unless it asks, since neither suits every
# piece of code:
#   UNITY          compiles the library's sources in batches, several .cpp files to one compiler
#                  run, so that the headers they share are read once a batch instead of once a file.
#                  Only for files that can share one translation unit: two anonymous-namespace
#                  helpers of the same name, two clashing `using` directives or a macro left defined
#                  break a batch. Name such files in UNITY_EXCLUDE (paths relative to the folder);
#                  they are then compiled on their own. UNITY_TESTS does the same for tests/.
#                  UNITY_BATCH <n> sets the files a batch (default RW_UNITY_BATCH, 32).
#   PCH <headers>  precompiles those headers once for the library: worth it where many files
#                  include Boost.Serialization, Spirit, Asio or Qt. Name system headers in angle
#                  brackets ("<boost/archive/text_oarchive.hpp>") and ours by path ("Model/Contig.h").
#                  TEST_PCH <headers> does the same for the tests/ executable.
# A folder using Qt Widgets would say:
#   rw_add_subsystem(UI DEPENDS Qt5::Widgets PCH <QtWidgets/QWidget> <QtCore/QString> UNITY)
# The whole build follows two switches: RW_UNITY=OFF compiles every file on its own (to check that
# each includes what it uses), RW_PCH=OFF precompiles nothing of the folders' lists. scripts/test.sh
# turns both off and precompiles the outside headers alone (RW_ALONE_PCH, below).
#
# Test speed. By default ctest runs every GoogleTest case as a process of its own, so that
# `ctest -R <case>` picks one out. Under the sanitizers each process costs a good half second to
# start and stop, more than most cases take; RW_TEST_SHARDS=<n> (scripts/test.sh) runs each test
# executable as n processes instead, each a GoogleTest shard of its cases, still in parallel.

option(RW_UNITY "Compile the folders that ask for it in unity batches" OFF)
set(RW_TEST_SHARDS 0 CACHE STRING
  "0: one ctest test per GoogleTest case; n: each test executable runs as n ctest tests of whole shards")
option(RW_PCH "Precompile the headers that folders name" ON)
# For builds that compile every file on its own to show what a file forgets to include
# (scripts/test.sh, scripts/compile-alone.sh): each group of targets precompiles the outside headers
# its files reach (the standard library's, Qt's, Boost's, GoogleTest's) and nothing of the
# project's, in place of the folders' own lists. Parsing those headers again for every file was
# three quarters of the work; a file that forgets one of the project's headers still fails, since
# none of them is in a precompiled header.
option(RW_ALONE_PCH "Precompile each target's outside headers, none of the project's" OFF)
# Parsing the headers is most of what a batch costs (four batches of a library merged into one
# compile in half the time), so batches are large; the files of a folder then each need names of
# their own for what they declare outside a class.
set(RW_UNITY_BATCH 32 CACHE STRING "Source files in one unity batch, unless a folder says otherwise")
# In a batch every file is an included one, and g++ then warns of each test fixture in an unnamed
# namespace that a test derives from, which in a file of its own is no fault at all; the check of
# every file on its own (RW_UNITY=OFF) still gives the warning where a header really does it.
if(RW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# rw_add_subsystem(<target> [DEPENDS <libraries>...] [TEST_DEPENDS <libraries>...]
#                  [UNITY] [UNITY_TESTS] [UNITY_BATCH <n>] [UNITY_EXCLUDE <files>...]
#                  [PCH <headers>...] [TEST_PCH <headers>...] [GUI_TESTS])
#   GUI_TESTS: the test executable runs whole under an X server (see rw_add_test_executable GUI).
#   Library <target> from <folder>/*.cpp and <folder>/detail/*.cpp; headers are included from the
#   source root ("Utilities/Intervals.h"). When <folder>/tests/ holds *.cpp files, adds the test
#   executable <target>Tests, linked to gtest_main, whose tests ctest finds by itself.
function(rw_add_subsystem target)
  cmake_parse_arguments(ARG "UNITY;UNITY_TESTS;GUI_TESTS" "UNITY_BATCH"
    "DEPENDS;TEST_DEPENDS;UNITY_EXCLUDE;PCH;TEST_PCH" ${ARGN})
  if(NOT ARG_UNITY_BATCH)
    set(ARG_UNITY_BATCH ${RW_UNITY_BATCH})
  endif()
  list(TRANSFORM ARG_UNITY_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)

  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  if(sources)
    if(ARG_UNITY)
      rw_unity_sources(sources ${target} ${ARG_UNITY_BATCH} "${ARG_UNITY_EXCLUDE}" ${sources})
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    rw_precompile(${target} ${ARG_PCH})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    if(ARG_UNITY_TESTS)
      rw_unity_sources(test_sources ${target}Tests ${ARG_UNITY_BATCH} "${ARG_UNITY_EXCLUDE}"
        ${test_sources})
    endif()
    set(gui)
    if(ARG_GUI_TESTS)
      set(gui GUI)
    endif()
    rw_add_test_executable(${target}Tests SOURCES ${test_sources} DEPENDS ${target} ${ARG_TEST_DEPENDS}
      PCH ${ARG_TEST_PCH} ${gui})
  endif()
endfunction()

# rw_add_test_executable(<name> SOURCES <files>... [DEPENDS <libraries>...] [PCH <headers>...]
#                        [GUI [GUI_SHARDS <n>]])
#   A GoogleTest executable run from its own source folder's tests/ (so tests find their data
#   there), with RW_SOURCE_DIR and RW_BINARY_DIR in its environment. In its code RW_SOURCE_DIR,
#   RW_BINARY_DIR and RW_TEST_DATA_DIR (<folder>/tests/data) name the same folders (cmake/TestPaths.h).
#   GUI: the executable is one ctest test, run whole under an X server of its own
#   (scripts/with-xvfb.sh), rather than one ctest test per GoogleTest case. GUI_SHARDS <n>: n ctest
#   tests instead, <name>.shard0 ... , each a GoogleTest shard of the cases under an X server of its
#   own, which ctest runs side by side; for an executable whose cases together would run near
#   ctest's time limit in one process.
function(rw_add_test_executable name)
  cmake_parse_arguments(ARG "GUI" "GUI_SHARDS" "SOURCES;DEPENDS;PCH" ${ARGN})
  # The folders reach the code through one small generated file, not through definitions on every
  # compiler command: the other objects are then the same in every checkout, and a compiler cache
  # shared between checkouts reuses them.
  set(paths_source ${CMAKE_CURRENT_BINARY_DIR}/${name}Paths.cpp)
  rw_c_string(source_dir "${PROJECT_SOURCE_DIR}")
  rw_c_string(binary_dir "${PROJECT_BINARY_DIR}")
  rw_c_string(data_dir "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  file(CONFIGURE OUTPUT ${paths_source} CONTENT [[
#include "cmake/TestPaths.h"
const char* rw_test_paths::sourceDir() { return @source_dir@; }
const char* rw_test_paths::binaryDir() { return @binary_dir@; }
const char* rw_test_paths::testDataDir() { return @data_dir@; }
]] @ONLY)

  add_executable(${name} ${ARG_SOURCES} ${paths_source})
  # Test code keeps the build type's optimisation whatever RW_PRODUCT_OPTIMIZATION says.
  set_property(TARGET ${name} PROPERTY RW_TEST_EXECUTABLE ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} RwTestSupport GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(RW_ALONE_PCH)
    # A precompiled header is read only when it is the first thing a compile includes: the check of
    # files on their own puts this forced include at its end instead (rw_precompile_outside_headers).
    set_property(TARGET ${name} PROPERTY RW_FORCED_INCLUDE ${PROJECT_SOURCE_DIR}/cmake/TestPaths.h)
  else()
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/TestPaths.h)
  endif()
  rw_precompile(${name} ${ARG_PCH})
  set(environment "RW_SOURCE_DIR=${PROJECT_SOURCE_DIR};RW_BINARY_DIR=${PROJECT_BINARY_DIR}")
  # Each test process gets a home of its own (preferences, Documents, data folders), never the
  # tester's (with one ctest test per case, the cases of an executable share one).
  set(test_home ${PROJECT_SOURCE_DIR}/scripts/with-test-home.sh)
  if(ARG_GUI)
    # No OpenGL through the X server: Mesa's GLX driver, loaded for the first window (xcb) or by
    # the offscreen platform as soon as a display is set, keeps one allocation past exit in a
    # module it has already unloaded, which the leak checker reports and no suppression can name.
    # The variables pass on to child programs the tests start. Widgets draw without GL.
    list(APPEND environment QT_XCB_GL_INTEGRATION=none QT_QPA_OFFSCREEN_NO_GLX=1)
    # A window-driving test waits on its windows, the X server and the outside tools for most of
    # its run. Each takes one of the "displays" that scripts/test.sh offers ctest beside its
    # processors, so that these run side by side with as many tests that compute all the way.
    # No COST of their own: ctest would prefer it to the times it measures. scripts/test.sh gives a
    # fresh build the last known times of every test (scripts/test-costs.py), so that the longest
    # start first and none is left running alone at the end.
    set(gui_properties LABELS gui RESOURCE_GROUPS displays:1)
    # One X server for each process of the executable: starting one per test case costs more
    # than the tests.
    if(ARG_GUI_SHARDS GREATER 1)
      math(EXPR last "${ARG_GUI_SHARDS} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${name}.shard${shard}
          COMMAND ${test_home} ${PROJECT_BINARY_DIR}/test-homes/${name}.shard${shard}
                  ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:${name}>
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
          "${environment};GTEST_TOTAL_SHARDS=${ARG_GUI_SHARDS};GTEST_SHARD_INDEX=${shard}" ${gui_properties})
      endforeach()
    else()
      add_test(NAME ${name}
        COMMAND ${test_home} ${PROJECT_BINARY_DIR}/test-homes/${name}
                ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:${name}>
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" ${gui_properties})
    endif()
  elseif(RW_TEST_SHARDS GREATER 0)
    math(EXPR last "${RW_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard}
        COMMAND ${test_home} ${PROJECT_BINARY_DIR}/test-homes/${name}.shard${shard} $<TARGET_FILE:${name}> --gtest_brief=1
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${RW_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    set(home ${PROJECT_BINARY_DIR}/test-homes/${name})
    file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.cache)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT
        "${environment};HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache")
  endif()
endfunction()

# rw_precompile(<target> <headers>...): precompiled headers for <target>, when RW_PCH is on.
function(rw_precompile target)
  if(RW_PCH AND ARGN AND NOT RW_ALONE_PCH)
    set(headers)
    foreach(header IN LISTS ARGN)
      if(header MATCHES "^<")
        list(APPEND headers "${header}")
      else()
        list(APPEND headers "${PROJECT_SOURCE_DIR}/${header}")
      endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Without a time stamp inside, the same headers make the same file, which a compiler cache
      # can match.
      target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
endfunction()

# rw_unity_sources(<out-var> <name> <batch-size> <excluded-files> <sources>...)
#   Sets <out-var> to unity batch files for <sources>, <batch-size> files a batch, followed by the
#   excluded files, which stay on their own. Batches name their files by path below the source
#   root, never by absolute path, so that a batch reads the same in every checkout.
function(rw_unity_sources out name batch_size excluded)
  if(NOT RW_UNITY)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(result)
  set(batched)
  foreach(source IN LISTS ARGN)
    if(source IN_LIST excluded)
      list(APPEND result ${source})
    else()
      list(APPEND batched ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # As many batches as the size asks, with the files spread evenly over them.
  math(EXPR batches "(${count} + ${batch_size} - 1) / ${batch_size}")
  math(EXPR last "${batches} - 1")
  foreach(batch RANGE ${last})
    math(EXPR first "${batch} * ${count} / ${batches}")
    math(EXPR end "(${batch} + 1) * ${count} / ${batches}")
    math(EXPR length "${end} - ${first}")
    list(SUBLIST batched ${first} ${length} members)
    set(content "// Generated: one unity batch of ${name}.\n")
    foreach(member IN LISTS members)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${member})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND result ${file})
  endforeach()
  # Qt's moc looks for the headers beside a target's sources; listed with the batches, the headers of
  # the batched files are still found (a header among a target's sources is not compiled).
  foreach(source IN LISTS batched)
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(stem ${source} NAME_WE)
    if(EXISTS ${folder}/${stem}.h)
      list(APPEND result ${folder}/${stem}.h)
    endif()
  endforeach()
  # Batches left from a larger file count would only confuse.
  file(GLOB stale ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_*.cpp)
  list(REMOVE_ITEM stale ${result})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# rw_c_string(<out-var> <text>): <text> as a C string literal.
function(rw_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# rw_project_targets(<out-var>): every target the project's folders define, each folder's before
# its subfolders'.
function(rw_project_targets out)
  set(folders ${PROJECT_SOURCE_DIR})
  set(found)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(defined DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND found ${defined})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rw_instrument_libraries_for_fuzzing(): with RW_FUZZ, every static and object library that a
# fuzz target links (an executable built with -fsanitize=fuzzer) carries the coverage that guides
# libFuzzer, however its folder made it. The libraries no fuzz target links, and the test
# executables, do not pay for it: it costs a third more compile time, and the tests that run their
# code run slower for it.
function(rw_instrument_libraries_for_fuzzing)
  if(NOT RW_FUZZ)
    return()
  endif()
  rw_project_targets(targets)
  set(fuzzed)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(options ${target} LINK_OPTIONS)
    if(type STREQUAL "EXECUTABLE" AND "-fsanitize=fuzzer" IN_LIST options)
      rw_target_closure(linked ${target})
      list(APPEND fuzzed ${linked})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES fuzzed)
  foreach(target IN LISTS fuzzed)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()

# rw_optimize_product(): with RW_PRODUCT_OPTIMIZATION (say -O1; scripts/test.sh's sanitizer build),
# the libraries named in RW_PRODUCT_OPTIMIZATION_TARGETS ("ALL": every library and program) are
# compiled with that option; the test executables' own files never are. The default list holds the
# libraries whose code the tests run longest: under the sanitizers at -O0 the object store's tests
# took minutes, the project list's and the contig editor's too, mostly in the store, the framework
# and the platform's drawing. At -O1 the unit tests cost a quarter less processor time, and those
# seven libraries' files a half more to compile (a tenth of what compiling every library so would
# cost, for three quarters of the saving). The checks are the same; a report still names the file
# and line, from the line tables (inlined frames included). Called once every target is defined,
# before rw_precompile_outside_headers (a precompiled header is made with its group's
# optimisation, which the files reading it share). A file with options of its own (the assembly's
# -O2 loops) keeps them, since they come after the target's.
set(RW_PRODUCT_OPTIMIZATION "" CACHE STRING
  "Optimisation option for the libraries in RW_PRODUCT_OPTIMIZATION_TARGETS, never for test executables (e.g. -O1)")
set(RW_PRODUCT_OPTIMIZATION_TARGETS "ObjectStore;ProjectViews;Framework;PlatformUI;Platform;ContigEditor;ContigModel"
  CACHE STRING "The libraries RW_PRODUCT_OPTIMIZATION applies to (ALL: every library and program)")
function(rw_optimize_product)
  if(NOT RW_PRODUCT_OPTIMIZATION)
    return()
  endif()
  set(every OFF)
  if(RW_PRODUCT_OPTIMIZATION_TARGETS STREQUAL "ALL")
    set(every ON)
  endif()
  foreach(target IN LISTS RW_PRODUCT_OPTIMIZATION_TARGETS)
    if(NOT every AND NOT TARGET ${target})
      message(FATAL_ERROR "RW_PRODUCT_OPTIMIZATION_TARGETS names ${target}, which is no target")
    endif()
  endforeach()
  rw_project_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(test ${target} RW_TEST_EXECUTABLE)
    if(NOT every AND NOT target IN_LIST RW_PRODUCT_OPTIMIZATION_TARGETS)
      continue()
    endif()
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT test)
      target_compile_options(${target} PRIVATE ${RW_PRODUCT_OPTIMIZATION})
    endif()
  endforeach()
endfunction()

# rw_precompile_outside_headers()
#   With RW_ALONE_PCH, called once every target is defined. scripts/compile-alone.sh and
#   scripts/test.sh configure twice. First without RW_ALONE_PCH_GROUPS: no target precompiles
#   anything, and scripts/alone-pch-groups.py then groups the targets by the flags their files are
#   compiled with.
#   Then with the groups it wrote: each group of six or more source files precompiles the outside
#   headers its sources reach (scripts/outside-headers.py) once, followed by the forced include its
#   targets share if they have one; the first target of the group makes the header and the others
#   read it (REUSE_FROM). One header a set of flags rather than one a target: writing each cost a
#   third of the check, and a hundred targets share a dozen sets. For fewer files the header costs
#   more to write (and a few hundred megabytes of disk) than it saves.
set(RW_ALONE_PCH_GROUPS "" CACHE FILEPATH
  "Groups of targets checked with the same flags (scripts/alone-pch-groups.py), for RW_ALONE_PCH")

# rw_alone_pch_files(<out-var> <target>): the C++ sources of <target> that may read a precompiled
# header. A file compiled with options of its own (the assembly's optimised loops) cannot read a
# header precompiled without them: it is checked from its text, with the target's forced include.
function(rw_alone_pch_files out target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(forced ${target} RW_FORCED_INCLUDE)
  set(files)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc|cxx)$" AND NOT source MATCHES "\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
      get_source_file_property(own_options ${file} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      if(own_options)
        set_source_files_properties(${file} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        if(forced)
          set_property(SOURCE ${file} TARGET_DIRECTORY ${target} APPEND
            PROPERTY COMPILE_OPTIONS -include ${forced})
        endif()
      elseif(EXISTS ${file})
        list(APPEND files ${file})
      endif()
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# rw_target_closure(<out-var> <target>): every target of the project <target> waits for, through
# what it links and what it depends on by hand.
function(rw_target_closure out target)
  set(found)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    set(next)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
      get_target_property(listed ${current} ${property})
      if(listed)
        list(APPEND next ${listed})
      endif()
    endforeach()
    foreach(name IN LISTS next)
      if(TARGET ${name} AND NOT name IN_LIST found)
        get_target_property(imported ${name} IMPORTED)
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
          set(name ${aliased})
        endif()
        if(NOT imported AND NOT name IN_LIST found)
          list(APPEND found ${name})
          list(APPEND pending ${name})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(rw_precompile_outside_headers)
  if(NOT RW_ALONE_PCH)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  rw_project_targets(targets)
  set(compiled)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND compiled ${target})
    endif()
  endforeach()

  set(groups)
  if(RW_ALONE_PCH_GROUPS)
    include(${RW_ALONE_PCH_GROUPS})
    set(groups ${RW_ALONE_PCH_GROUP_NAMES})
  endif()
  set(grouped)
  foreach(group IN LISTS groups)
    set(members)
    set(all_files)
    set(forced)
    foreach(target IN LISTS ${group})
      if(NOT target IN_LIST compiled)
        continue()
      endif()
      list(APPEND grouped ${target})
      rw_alone_pch_files(files ${target})
      get_target_property(forced ${target} RW_FORCED_INCLUDE)
      if(files)
        list(APPEND members ${target})
        list(APPEND all_files ${files})
      elseif(forced)
        target_compile_options(${target} PRIVATE -include ${forced})
      endif()
    endforeach()
    list(LENGTH all_files count)
    set(headers)
    if(count GREATER_EQUAL 6)
      execute_process(
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/outside-headers.py
          ${PROJECT_SOURCE_DIR} ${all_files}
        OUTPUT_VARIABLE listed RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "scripts/outside-headers.py failed for ${${group}}")
      endif()
      string(STRIP "${listed}" listed)
      string(REPLACE "\n" ";" headers "${listed}")
      # The targets of a group share their forced include: it is one of the flags they are
      # grouped by. Named from the source root, which the targets search, rather than by its
      # absolute path: the generated header's text then is the same in every clone, and ccache
      # finds the objects built on it from another.
      if(forced)
        cmake_path(RELATIVE_PATH forced BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
        list(APPEND headers "<${relative}>")
      endif()
    endif()
    if(NOT headers)
      foreach(target IN LISTS members)
        if(forced)
          target_compile_options(${target} PRIVATE -include ${forced})
        endif()
      endforeach()
      continue()
    endif()
    # The others wait for the target that makes the header (REUSE_FROM): it must be one that waits
    # for none of them (a library of the group that a program of it links), else the targets
    # would wait for each other.
    set(leader)
    foreach(target IN LISTS members)
      rw_target_closure(depends ${target})
      set(waits OFF)
      foreach(other IN LISTS members)
        if(NOT other STREQUAL target AND other IN_LIST depends)
          set(waits ON)
        endif()
      endforeach()
      if(NOT waits)
        set(leader ${target})
        break()
      endif()
    endforeach()
    if(NOT leader)
      message(FATAL_ERROR "No target of ${members} can make their precompiled header for the others")
    endif()
    list(REMOVE_ITEM members ${leader})
    target_precompile_headers(${leader} PRIVATE ${headers})
    foreach(target IN LISTS members)
      target_precompile_headers(${target} REUSE_FROM ${leader})
    endforeach()
  endforeach()

  # Targets of no group (the first configure, or C alone): their forced include on the command line.
  foreach(target IN LISTS compiled)
    if(NOT target IN_LIST grouped)
      get_target_property(forced ${target} RW_FORCED_INCLUDE)
      if(forced)
        target_compile_options(${target} PRIVATE -include ${forced})
      endif()
    endif()
  endforeach()
endfunction()
