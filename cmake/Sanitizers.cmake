# A build that checks memory use and undefined behaviour at run time
# (scripts/test.sh --sanitize builds it in its own folder).
option(DORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(DORVEX_SANITIZE)
  # The whole program and its tests, the driver module included; Qt and the
  # client libraries are the system's own and not instrumented.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  # Line tables are all a report's stack needs; full debug information
  # for instrumented code would take several times the disk.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz targets (fuzz/), built with clang's libFuzzer.
option(DORVEX_BUILD_FUZZ "Build the fuzz targets (needs clang)" OFF)
if(DORVEX_BUILD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++).")
endif()
if(DORVEX_BUILD_FUZZ)
  # Coverage feedback from the program's own code, not only the targets'.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
