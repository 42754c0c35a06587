# The voice bank the web page carries (make web): the GENMIDI lump of Freedoom's WAD in a WAD of
# its own, build/genmidi.wad; none where freedoom is not installed. Not part of the desktop build.
set(NW_WEB_BANK_FILE ${CMAKE_BINARY_DIR}/genmidi.wad)
add_executable(notewright_bank_lump EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/bank_lump/bank_lump.cpp)
target_link_libraries(notewright_bank_lump PRIVATE nw_core)
add_custom_target(notewright_web_bank
  COMMAND notewright_bank_lump ${NW_WEB_BANK_FILE}
  COMMENT "Taking the voice bank out of Freedoom's WAD for the web page")
