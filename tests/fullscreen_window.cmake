# Full screen in the real window under a private X server with a window manager (openbox): Alt+Enter
# and --fullscreen fill the screen, Alt+Enter again gives the window back at its size.
add_test(NAME fullscreen_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/shell/fullscreen_window.sh $<TARGET_FILE:notewright>)
set_tests_properties(fullscreen_window PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
