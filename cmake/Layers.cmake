# citybus_library(FOLDER [USES lib...] [LINK_ONLY lib...] [PACKAGES target...] [EXCLUDE regex...])
# One static library of every .cpp under src/FOLDER, named cb_ + FOLDER with / as _
# (platform/core gives cb_platform_core).
#   USES        the libraries whose headers it includes; linked, and held by the layer check
#   LINK_ONLY   linked for symbols, never included (no usage requirements either)
#   PACKAGES    outside libraries it builds on
#   EXCLUDE     sources under the folder that belong to no library (a program's main)
# Sources in a backend folder of another target than CITYBUS_BACKEND (web/ in a desktop
# build) are left out: see citybus_backend_filter().
# Every declaration is also written to <build>/layers.cmake for cmake/CheckLayers.cmake.

function(citybus_target_name folder out)
  string(REPLACE "/" "_" name "cb_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Drops from the list `var` the paths inside a backend folder of a target not being built;
# relative paths are taken from `base`, absolute ones are made so first.
function(citybus_backend_filter var base)
  set(kept "")
  foreach(path IN LISTS ${var})
    set(rel "${path}")
    if(IS_ABSOLUTE "${path}")
      file(RELATIVE_PATH rel "${base}" "${path}")
    endif()
    set(other FALSE)
    foreach(b IN LISTS CITYBUS_BACKENDS)
      if(NOT b STREQUAL CITYBUS_BACKEND AND rel MATCHES "(^|/)${b}/")
        set(other TRUE)
      endif()
    endforeach()
    if(NOT other)
      list(APPEND kept "${path}")
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

function(citybus_library folder)
  cmake_parse_arguments(L "" "" "USES;LINK_ONLY;PACKAGES;EXCLUDE" ${ARGN})
  citybus_target_name(${folder} name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  citybus_backend_filter(sources ${CMAKE_SOURCE_DIR}/src/${folder})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS L_USES)
    citybus_target_name(${dep} d)
    target_link_libraries(${name} PUBLIC ${d})
  endforeach()
  foreach(dep IN LISTS L_LINK_ONLY)
    citybus_target_name(${dep} d)
    # A static library's private link reaches its consumers' link lines as LINK_ONLY.
    target_link_libraries(${name} PRIVATE ${d})
  endforeach()
  if(L_PACKAGES)
    target_link_libraries(${name} PUBLIC ${L_PACKAGES})
  endif()
  add_dependencies(${name} citybus_layers)

  set_property(GLOBAL APPEND PROPERTY CITYBUS_LAYERS ${folder})
  set(text "set(CITYBUS_USES_${folder} \"${L_USES}\")\n")
  string(APPEND text "set(CITYBUS_LINK_${folder} \"${L_LINK_ONLY}\")\n")
  set_property(GLOBAL APPEND_STRING PROPERTY CITYBUS_LAYERS_TEXT "${text}")
endfunction()

# The check runs before any library compiles, again whenever a source, a test, the table or
# the declarations change, and as a CTest test.
function(citybus_layer_check)
  set(file ${CMAKE_BINARY_DIR}/layers.cmake)
  get_property(layers GLOBAL PROPERTY CITYBUS_LAYERS)
  get_property(text GLOBAL PROPERTY CITYBUS_LAYERS_TEXT)
  file(WRITE ${file}.in "set(CITYBUS_LAYERS \"${layers}\")\n${text}")
  configure_file(${file}.in ${file} COPYONLY)
  file(GLOB_RECURSE watched CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(command ${CMAKE_COMMAND} -DLAYERS=${file} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
    COMMAND ${command}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
    DEPENDS ${watched} ${file} ${CMAKE_SOURCE_DIR}/ARCHITECTURE.md ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the layers' includes" VERBATIM)
  add_custom_target(citybus_layers DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)
endfunction()
