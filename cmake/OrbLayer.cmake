# orb_layer(<target> FOLDER <folder under src/> [DEPS <layer targets>...] [LIBS <other libs>...]
#           SOURCES <files>...)
#
# Adds one layer of the game as a static library. The layer compiles against an include view
# that holds only its own folder and the folders of the layers below it, so an #include of a
# higher layer's header fails to build instead of silently creating a cycle.
function(orb_layer target)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS;LIBS;SOURCES" ${ARGN})
  set(folders ${ARG_FOLDER})
  foreach(dep IN LISTS ARG_DEPS)
    get_target_property(dep_folders ${dep} ORB_FOLDERS)
    list(APPEND folders ${dep_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(view "${CMAKE_BINARY_DIR}/layers/${target}")
  file(MAKE_DIRECTORY "${view}")
  foreach(folder IN LISTS folders)
    if(NOT EXISTS "${view}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()

  if(NOT ARG_SOURCES)
    # A layer that has no code yet still builds, so the layers above it can link.
    set(stub "${CMAKE_BINARY_DIR}/layers/${target}_empty.cpp")
    file(WRITE "${stub}" "// ${target} has no sources yet.\n")
    set(ARG_SOURCES "${stub}")
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES ORB_FOLDERS "${folders}")
  target_include_directories(${target} PUBLIC "${view}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# Include view with every layer, for the program, the tools, the tests and the benchmarks.
function(orb_top_view target)
  set(view "${CMAKE_BINARY_DIR}/layers/all")
  file(MAKE_DIRECTORY "${view}")
  foreach(folder engine shell chain session bosses scenes observe platform app)
    if(NOT EXISTS "${view}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE "${view}")
endfunction()
