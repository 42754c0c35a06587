# The real program under a private X server with SDL's disk audio driver: a song typed with
# xdotool, played with P and stopped with Escape; its recording and screenshots go to the checker.
add_executable(notewright_play_audio_check tests/playback/play_screens_xvfb_check.cc
               tests/playback/play_screens_audio.cpp tests/platform/audio/audio_measure.cpp)
target_include_directories(notewright_play_audio_check PRIVATE tests)
target_link_libraries(notewright_play_audio_check PRIVATE nw_core nw_audio nw_host)
add_test(NAME play_screens_xvfb
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/playback/play_screens_xvfb.sh $<TARGET_FILE:notewright>
                 $<TARGET_FILE:notewright_play_audio_check>)
set_tests_properties(play_screens_xvfb PROPERTIES TIMEOUT 180)
