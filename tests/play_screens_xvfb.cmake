# The real program under a private X server with SDL's disk audio driver: a song typed with
# xdotool, played with P and stopped with Escape; its recording is measured by the checker.
add_executable(notewright_play_audio_check tests/playback/play_screens_xvfb_check.cc
               tests/playback/play_screens_audio.cpp tests/platform/audio/audio_measure.cpp)
target_include_directories(notewright_play_audio_check PRIVATE tests)
target_link_libraries(notewright_play_audio_check PRIVATE nw_core nw_audio nw_host)
