# Every outside library, as an imported target. All come from scripts/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(OpenSSL 3 REQUIRED)

pkg_check_modules(Window REQUIRED IMPORTED_TARGET sdl2 glesv2)
pkg_check_modules(Bullet REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(Text REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig icu-uc icu-i18n)
pkg_check_modules(Sound REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(Web REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(Video REQUIRED IMPORTED_TARGET
                  libavformat libavcodec libavutil libswscale libswresample)
find_library(TINYGLTF tinygltf REQUIRED)

# Debian ships libbacktrace inside GCC's own folder.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                OUTPUT_VARIABLE BACKTRACE_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE)
cmake_path(GET BACKTRACE_LIBRARY PARENT_PATH BACKTRACE_FOLDER)
file(COPY ${BACKTRACE_FOLDER}/include/backtrace.h DESTINATION ${PROJECT_BINARY_DIR}/backtrace)
add_library(Backtrace STATIC IMPORTED)
set_target_properties(Backtrace PROPERTIES
  IMPORTED_LOCATION ${BACKTRACE_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/backtrace)
