if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
  message(FATAL_ERROR
    "Rovlet needs clang++ 16 or later (found ${CMAKE_CXX_COMPILER_ID} "
    "${CMAKE_CXX_COMPILER_VERSION}): g++ 12 miscompiles ordinary coroutine code. "
    "Run scripts/play, or configure with 'cmake --preset release'.")
endif()

option(ROVLET_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Line tables give exception reports their file and line; libbacktrace reads DWARF 4 best.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -gline-tables-only -gdwarf-4")
add_compile_options(-Wall -Wextra -Wshadow-uncaptured-local -Wnon-virtual-dtor
                    -Wno-missing-field-initializers -Werror)
# No fused multiply-add, so that a run repeats bit for bit on any processor.
add_compile_options(-ffp-contract=off)

if(ROVLET_SANITIZE)
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -gline-tables-only -gdwarf-4 -fno-omit-frame-pointer")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

# The fuzz targets (tests/fuzz) need coverage of every layer they reach; only they link libFuzzer.
option(ROVLET_FUZZ "Build the fuzz targets with libFuzzer (needs ROVLET_SANITIZE)" OFF)
if(ROVLET_FUZZ)
  if(NOT ROVLET_SANITIZE)
    message(FATAL_ERROR "ROVLET_FUZZ needs ROVLET_SANITIZE: use 'cmake --preset fuzz'.")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # Relative paths let every checkout on a machine share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()
add_link_options(-Wl,--as-needed)
# Each function and object in a section of its own, and the sections nothing reaches left out of
# the programs: the game's code is resident nearly whole once it runs (the kernel maps a page's
# neighbours with it), so what it does not use costs memory too (some 1 MiB of 6).
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
if(MOLD AND NOT ROVLET_SANITIZE)
  # Functions of the same code whose address nothing takes are kept once. (mold 1.10 crashes
  # folding the sanitizers' instrumented code.)
  add_link_options(-Wl,--icf=safe)
endif()
# Compressed line tables keep each of the many test programs small on disk; libbacktrace reads
# them as they are.
add_compile_options(-gz=zlib)
add_link_options(-gz=zlib)
