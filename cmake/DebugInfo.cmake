# Debug information is most of what a build writes to disk: every test
# executable carries the data layer's and the core library's own copy.
# It is kept whole for the debugger, but compressed in the objects and the
# linked files (gdb and the sanitizers' symbolizer read it as it is).
option(DORVEX_COMPRESS_DEBUG_INFO "Compress the debug sections of objects and executables" ON)
if(DORVEX_COMPRESS_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
