# The README's walk-through screenshots: the whole tracker on the headless machine (make tour).
add_executable(notewright_tour ${CMAKE_CURRENT_LIST_DIR}/tour/tour.cpp)
target_link_libraries(notewright_tour PRIVATE nw_headless)
add_dependencies(notewright_tour notewright_pictures)
