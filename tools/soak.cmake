# The one-hour soak (make soak): not part of make test, it renders an hour of music.
add_executable(notewright_soak EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/soak/soak.cpp)
target_link_libraries(notewright_soak PRIVATE nw_headless)
