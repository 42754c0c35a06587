# The real SDL window, driven under a private X server (xvfb-run) with xdotool: a screenshot by F12
# checked against the frame buffer, a typed key, a click.
add_executable(notewright_sdl_smoke tests/platform/sdl/sdl_smoke.cc)
target_link_libraries(notewright_sdl_smoke PRIVATE nw_sdl)
add_test(NAME sdl_window_smoke
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/platform/sdl/sdl_smoke.sh $<TARGET_FILE:notewright_sdl_smoke>)
set_tests_properties(sdl_window_smoke PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
