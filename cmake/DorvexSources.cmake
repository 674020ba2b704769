# Logic lives in <subsystem>/*.cpp and builds into dorvex_core (Qt Core only);
# widgets live in <subsystem>/ui/*.cpp and build into dorvex_ui.
set(DORVEX_SUBSYSTEMS app db connections records query editor schema tags)
# The frame on top of every window, with the start-up: widgets only, built
# into dorvex_shell, which no subsystem links.
set(DORVEX_SHELL shell)

function(dorvex_collect_sources out_core out_ui)
  set(core)
  set(ui)
  foreach(sub IN LISTS DORVEX_SUBSYSTEMS)
    file(GLOB c CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp ${CMAKE_SOURCE_DIR}/src/${sub}/*.h
         ${CMAKE_SOURCE_DIR}/src/${sub}/*.qrc)
    file(GLOB u CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.h
         ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.qrc)
    list(APPEND core ${c})
    list(APPEND ui ${u})
  endforeach()
  set(${out_core} ${core} PARENT_SCOPE)
  set(${out_ui} ${ui} PARENT_SCOPE)
endfunction()

file(GLOB DORVEX_SHELL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/${DORVEX_SHELL}/*.cpp ${CMAKE_SOURCE_DIR}/src/${DORVEX_SHELL}/*.h)
