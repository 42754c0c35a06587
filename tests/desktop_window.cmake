# The desktop's side of the real window under a private X server (xvfb-run) with xdotool.
# Full screen with a window manager (openbox): Alt+Enter and --fullscreen fill the screen, Alt+Enter
# again gives the window back at its size.
add_test(NAME fullscreen_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/shell/fullscreen_window.sh $<TARGET_FILE:notewright>)
# The CONFIG box: a new scale at once, the audio device opened again, the settings kept for the
# next start.
add_test(NAME settings_window COMMAND ${CMAKE_CURRENT_LIST_DIR}/shell/settings_window.sh $<TARGET_FILE:notewright>)
set_tests_properties(fullscreen_window settings_window PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
