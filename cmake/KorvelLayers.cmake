# The layers: core <- analysis <- ui, core <- simulation. The plain libraries never see Qt, and no
# layer includes a header of a layer above it. The check runs on every build, before the libraries
# compile, so a forbidden include fails the build at once.

# korvel_add_layer_library(<name> [DEPENDS <lib>...])
#   A static library made of every .cpp under the current folder, in module folders; headers are
#   included by path from the source root ("<name>/<module>/X.h").
function(korvel_add_layer_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    # A layer whose code has not been written yet still exists for its dependants.
    add_library(${name} INTERFACE ${headers})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS} Threads::Threads)
  add_dependencies(${name} check_layers)
endfunction()

add_custom_target(check_layers ALL
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking layer includes"
  VERBATIM)
