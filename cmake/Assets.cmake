# The programs read two folders beside themselves: `assets` (a link to the checkout's) and
# `generated`, which the rules here fill. Both have the same layout.
set(GENERATED_ASSETS ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GENERATED_ASSETS})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets SYMBOLIC)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# The system's interpreter first: it is the one that sees Debian's python3-numpy.
find_program(PYTHON python3 HINTS /usr/bin REQUIRED)

add_custom_target(assets ALL)

# Every SVG under assets/ becomes a PNG of the size that the SVG declares.
file(GLOB_RECURSE drawings CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets assets/*.svg)
foreach(drawing IN LISTS drawings)
  string(REGEX REPLACE "svg$" "png" picture ${GENERATED_ASSETS}/${drawing})
  cmake_path(GET picture PARENT_PATH folder)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${picture} DEPENDS ${PROJECT_SOURCE_DIR}/assets/${drawing}
    COMMAND ${RSVG_CONVERT} -o ${picture} ${PROJECT_SOURCE_DIR}/assets/${drawing}
    COMMENT "Rasterising ${drawing}" VERBATIM)
  list(APPEND pictures ${picture})
endforeach()
add_custom_target(pictures DEPENDS ${pictures})
add_dependencies(assets pictures)

# Every tools/NAME/generate.py is run with the generated folder as its one argument, and again
# whenever a file in its folder changes.
file(GLOB generators CONFIGURE_DEPENDS tools/*/generate.py)
foreach(generator IN LISTS generators)
  cmake_path(GET generator PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*)
  set(stamp ${PROJECT_BINARY_DIR}/generate-${name}.stamp)
  add_custom_command(OUTPUT ${stamp} DEPENDS ${inputs}
    COMMAND ${PYTHON} -B ${generator} ${GENERATED_ASSETS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    COMMENT "Generating ${name}" VERBATIM)
  add_custom_target(generate-${name} DEPENDS ${stamp})
  add_dependencies(assets generate-${name})
endforeach()
