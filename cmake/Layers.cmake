# add_layer(NAME [ON lower-layer] [EXCLUDE regex])
#
# Builds every .cpp below the current folder as NAME-code, to which a layer adds its private
# libraries. Programs link NAME: the layer and all below it, whole, because component types
# register themselves and may be named by templates alone.
function(add_layer name)
  cmake_parse_arguments(ARG "" "ON;EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()

  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  if(sources)
    add_library(${name}-code OBJECT ${sources})
    target_include_directories(${name}-code PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name}-code PUBLIC fmt::fmt)
    target_link_libraries(${name} INTERFACE ${name}-code $<TARGET_OBJECTS:${name}-code>)
  endif()
  if(ARG_ON)
    target_link_libraries(${name} INTERFACE ${ARG_ON})
  endif()
endfunction()
