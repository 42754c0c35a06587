# The screen pictures: tools/picgen paints them with the program's own font and primitives and
# writes notewright.pic beside the executable; the program finds it there, or in the installed
# data directory.
include(GNUInstallDirs)

file(GLOB NW_PICGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/picgen/*.cpp)
add_executable(picgen ${NW_PICGEN_SOURCES})
target_include_directories(picgen PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(picgen PRIVATE nw_core nw_host)

add_custom_command(
  OUTPUT ${NW_PICTURE_FILE}
  COMMAND picgen ${NW_PICTURE_FILE}
  DEPENDS picgen
  COMMENT "Painting the screen pictures (notewright.pic)")
add_custom_target(notewright_pictures ALL DEPENDS ${NW_PICTURE_FILE})
add_dependencies(notewright notewright_pictures)
add_dependencies(notewright_tests notewright_pictures)
add_dependencies(notewright_bench notewright_pictures)

set(NW_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/notewright)
# Only start-up reads it, so a tree built for another prefix (make deb's) recompiles one file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/startup.cpp TARGET_DIRECTORY nw_core APPEND PROPERTY
             COMPILE_DEFINITIONS NW_DATA_DIR="${NW_DATA_DIR}")
install(FILES ${NW_PICTURE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/notewright)
