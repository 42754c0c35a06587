# The desktop's screen after a script (make test-web compares the page with it): not part of make test.
add_executable(notewright_screen_reference EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/screen_reference/screen_reference.cpp)
target_link_libraries(notewright_screen_reference PRIVATE nw_headless)
add_dependencies(notewright_screen_reference notewright_pictures)
