# The desktop icons: tools/iconmake cuts the logo's first letter out of the main picture that picgen
# painted and writes it enlarged at 16 to 256 pixels, in the layout of an icon theme.
file(GLOB NW_ICONMAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/iconmake/*.cpp)
add_executable(iconmake ${NW_ICONMAKE_SOURCES})
target_link_libraries(iconmake PRIVATE nw_core nw_host)

set(NW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(NW_ICON_FILES)
foreach(size 16 32 48 64 128 256)
  list(APPEND NW_ICON_FILES ${NW_ICON_DIR}/${size}x${size}/apps/notewright.png)
endforeach()
add_custom_command(
  OUTPUT ${NW_ICON_FILES}
  COMMAND iconmake ${NW_PICTURE_FILE} ${NW_ICON_DIR}
  DEPENDS iconmake ${NW_PICTURE_FILE}
  COMMENT "Cutting the desktop icons out of the main picture")
add_custom_target(notewright_icons ALL DEPENDS ${NW_ICON_FILES})
install(DIRECTORY ${NW_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
