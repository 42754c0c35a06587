# The README's walk-through screenshots: the whole tracker on the headless machine (make tour).
add_executable(notewright_tour ${CMAKE_CURRENT_LIST_DIR}/tour/tour.cpp)
target_link_libraries(notewright_tour PRIVATE nw_headless)
add_dependencies(notewright_tour notewright_pictures)
# The tour still runs through: every step reached and every screenshot written (the tool fails
# when the tracker ends before the last step). It does not compare them with docs/tour: the
# screens may change on purpose, and `make tour` then writes them again.
add_test(NAME tour_screenshots
         COMMAND sh -c "rm -rf \"$2\" && \"$1\" \"$2\" && [ $(ls \"$2\"/*.png | wc -l) -eq 12 ]"
                 tour $<TARGET_FILE:notewright_tour> ${CMAKE_BINARY_DIR}/tour-check)
