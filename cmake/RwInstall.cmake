# The suite's one layout, the same in the build tree and in an installation, so that the programs
# run from the build exactly as installed. Below the applications folder (the build's
# "applications/" folder, or the prefix given to `cmake --install`, /opt by default):
#
#   Readweaver/Readweaver                             the main application
#   Readweaver/libVXRBridge.so                        the bridge library, found through $ORIGIN
#   Readweaver/Readweaver.rwres                       the main application's compiled resources
#   Readweaver/Readweaver Sounds                      the shipped sounds file, rendered at build time
#   Readweaver/DNA.ttf                                the enzyme editor's font, made at build time
#   Readweaver/PlugIns/Calltally                      the consensus tool the runners start
#   Readweaver/PlugIns/CorvantServer/CorvantServer    the companion server (its bundle's parent is
#                                                     the plug-ins folder, where its editors look
#                                                     for the shipped argument sets)
#   Readweaver/PlugIns/<Tool>/DefaultConfig.ser       each tool's shipped argument set, made at build
#                                                     time from BridgeGateWay/Services/defaults/<Tool>.args
#   Readweaver/PlugIns/Glancer/Glancer                the report viewer (Main/External/ReadweaverBrowser/)
#   RW Zerodivovav/RW Zerodivovav                     the search program, beside the main application
#
# These are the places Utilities/Paths.h computes from the running executable. A program joins the
# layout with one line in rw_place_programs() below; nothing else needs to know where it lies.

set(RW_APPLICATIONS_DIR ${PROJECT_BINARY_DIR}/applications)
set(RW_PLUGINS_FOLDER Readweaver/PlugIns)
# The installed programs find the bridge library beside the main application, not in the build.
set(CMAKE_SKIP_INSTALL_RPATH OFF)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt CACHE PATH "The applications folder the suite is installed into" FORCE)
endif()

# rw_place_program(<target> <folder>): the program's executable goes into <folder> below the
# applications folder, in the build and on install. Does nothing for a target the build lacks.
function(rw_place_program target folder)
  if(NOT TARGET ${target})
    return()
  endif()
  file(RELATIVE_PATH to_main "/${folder}" "/Readweaver")
  set(rpath "$ORIGIN")
  if(to_main)
    set(rpath "$ORIGIN/${to_main}")
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${RW_APPLICATIONS_DIR}/${folder}"
    INSTALL_RPATH "${rpath}")
  install(TARGETS ${target} RUNTIME DESTINATION "${folder}")
  set_property(GLOBAL APPEND PROPERTY RW_PLACED_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY RW_PLACED_FILES "${folder}/$<TARGET_FILE_NAME:${target}>")
endfunction()

# rw_place_library(<target> <folder>): a shared library, placed like a program.
function(rw_place_library target folder)
  if(NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${RW_APPLICATIONS_DIR}/${folder}")
  install(TARGETS ${target} LIBRARY DESTINATION "${folder}")
  set_property(GLOBAL APPEND PROPERTY RW_PLACED_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY RW_PLACED_FILES "${folder}/$<TARGET_FILE_NAME:${target}>")
endfunction()

# rw_place_default_arguments(<generator> <source>...): each <Tool>.args source becomes
# Readweaver/PlugIns/<Tool>/DefaultConfig.ser, written by the build program <generator>. Adds the
# target DefaultArguments that makes them all.
function(rw_place_default_arguments generator)
  set(outputs)
  foreach(source IN LISTS ARGN)
    get_filename_component(tool ${source} NAME_WE)
    set(folder ${RW_PLUGINS_FOLDER}/${tool})
    set(output ${RW_APPLICATIONS_DIR}/${folder}/DefaultConfig.ser)
    add_custom_command(OUTPUT ${output}
      COMMAND ${generator} ${source} ${output}
      DEPENDS ${generator} ${source}
      COMMENT "Making the shipped argument set of ${tool}"
      VERBATIM)
    install(FILES ${output} DESTINATION ${folder})
    set_property(GLOBAL APPEND PROPERTY RW_PLACED_FILES "${folder}/DefaultConfig.ser")
    list(APPEND outputs ${output})
    set_property(GLOBAL APPEND PROPERTY RW_DEFAULT_ARGUMENT_TOOLS ${tool})
  endforeach()
  add_custom_target(DefaultArguments ALL DEPENDS ${outputs})
endfunction()

# rw_use_placed_plugins(<test target> DEPENDS <targets>...): a test executable whose code asks for
# the running program's plug-ins folder (the shipped argument sets, Calltally) gets, beside it, a
# PlugIns link to the build's plug-ins folder, and is built after <targets>. The test then reads
# what the build made and never writes a file the product ships.
function(rw_use_placed_plugins target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(folder ${target} BINARY_DIR)
  file(MAKE_DIRECTORY ${RW_APPLICATIONS_DIR}/${RW_PLUGINS_FOLDER})
  if(NOT IS_SYMLINK ${folder}/PlugIns)
    file(REMOVE_RECURSE ${folder}/PlugIns)
    file(CREATE_LINK ${RW_APPLICATIONS_DIR}/${RW_PLUGINS_FOLDER} ${folder}/PlugIns SYMBOLIC)
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()

# rw_run_as_companion(<test target> DEPENDS <targets>...): a test executable that plays both the
# main application (whose runners read its plug-ins folder) and CorvantServer (whose editors read
# the shipped sets beside the folder that holds its bundle). It is built into a folder of its own,
# as-companion/<target>/, with links to what the build placed: PlugIns beside it, and each tool's
# folder beside its folder, as in an installation where both are one plug-ins folder.
function(rw_run_as_companion target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(binary ${target} BINARY_DIR)
  set(outer ${binary}/as-companion)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${outer}/${target})
  file(MAKE_DIRECTORY ${outer}/${target} ${RW_APPLICATIONS_DIR}/${RW_PLUGINS_FOLDER})
  set(plugins ${RW_APPLICATIONS_DIR}/${RW_PLUGINS_FOLDER})
  if(NOT IS_SYMLINK ${outer}/${target}/PlugIns)
    file(CREATE_LINK ${plugins} ${outer}/${target}/PlugIns SYMBOLIC)
  endif()
  get_property(tools GLOBAL PROPERTY RW_DEFAULT_ARGUMENT_TOOLS)
  foreach(tool IN LISTS tools)
    if(NOT IS_SYMLINK ${outer}/${tool})
      file(CREATE_LINK ${plugins}/${tool} ${outer}/${tool} SYMBOLIC)
    endif()
  endforeach()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()

# rw_place_programs(): the layout table. Called once every folder has made its targets.
function(rw_place_programs)
  rw_place_program(Readweaver "Readweaver")
  rw_place_library(VXRBridge "Readweaver")
  rw_place_program(Calltally "${RW_PLUGINS_FOLDER}")
  rw_place_program(CorvantServer "${RW_PLUGINS_FOLDER}/CorvantServer")
  rw_place_program(Glancer "${RW_PLUGINS_FOLDER}/Glancer")
  rw_place_program(RWZerodivovav "RW Zerodivovav")

  if(TARGET ReadweaverResources)
    set(placed ${RW_APPLICATIONS_DIR}/Readweaver/Readweaver.rwres)
    add_custom_target(PlacedResources ALL
      COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_APPLICATIONS_DIR}/Readweaver
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/Resources/Readweaver.rwres ${placed}
      BYPRODUCTS ${placed}
      VERBATIM)
    add_dependencies(PlacedResources ReadweaverResources)
    # The program reads its resources beside itself, so a build of it places them too.
    if(TARGET Readweaver)
      add_dependencies(Readweaver PlacedResources)
    endif()
    install(FILES ${placed} DESTINATION Readweaver)
    set_property(GLOBAL APPEND PROPERTY RW_PLACED_FILES "Readweaver/Readweaver.rwres")
  endif()

  # The program opens its sounds file beside itself.
  if(TARGET ReadweaverSounds AND TARGET Readweaver)
    add_dependencies(Readweaver ReadweaverSounds)
  endif()
  # And activates the fonts beside itself.
  if(TARGET ReadweaverFonts AND TARGET Readweaver)
    add_dependencies(Readweaver ReadweaverFonts)
  endif()

  # The whole layout, for tests that run the installed programs together.
  get_property(targets GLOBAL PROPERTY RW_PLACED_TARGETS)
  add_custom_target(PlacedLayout)
  add_dependencies(PlacedLayout ${targets})
  foreach(extra DefaultArguments PlacedResources ReadweaverSounds ReadweaverFonts)
    if(TARGET ${extra})
      add_dependencies(PlacedLayout ${extra})
    endif()
  endforeach()

  # An installation into a fresh prefix holds the build's layout, file for file.
  get_property(files GLOBAL PROPERTY RW_PLACED_FILES)
  string(REPLACE ";" "|" files "${files}")
  add_test(NAME InstallLayout
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-check
            "-DEXPECTED=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
endfunction()
