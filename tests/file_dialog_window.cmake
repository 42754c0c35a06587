# The FILES BOX in the real window under a private X server (xvfb-run) with xdotool: a song picked
# with L and two clicks, its panel compared with the headless run of the same clicks.
add_executable(notewright_file_dialog_window_check tests/files/file_dialog_window_check.cc)
target_link_libraries(notewright_file_dialog_window_check PRIVATE nw_headless nw_sdl)
add_test(NAME file_dialog_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/files/file_dialog_window.sh $<TARGET_FILE:notewright>
                 $<TARGET_FILE:notewright_file_dialog_window_check>)
set_tests_properties(file_dialog_window PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
