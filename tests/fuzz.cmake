# Fuzz targets (libFuzzer, clang only) and their seed corpus in tests/fuzz/corpus/<target>/.
#
# The fuzzers build in their own tree, configured with CC=clang CXX=clang++ -DNW_FUZZ=ON and
# NW_SANITIZE=address,undefined,fuzzer-no-link (see the Makefile's fuzz targets). There each
# target also becomes a test that runs it once over its corpus: the seeds and every input that
# once crashed it stay good.
#
# The seeds are made by the program itself (nw_fuzz_seeds, built on demand in the normal tree:
# `make fuzz-seeds` writes them again).
option(NW_FUZZ "Build the libFuzzer targets (clang)" OFF)
set(NW_FUZZ_TARGETS mod_loader nwt_loader trk_loader picture sequencer voice_loader)
set(NW_FUZZ_CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus)

if(NW_FUZZ)
  add_custom_target(nw_fuzzers)
  foreach(target ${NW_FUZZ_TARGETS})
    add_executable(nw_fuzz_${target} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${target}_fuzz.cc)
    target_include_directories(nw_fuzz_${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fuzz)
    target_link_libraries(nw_fuzz_${target} PRIVATE nw_headless)
    target_link_options(nw_fuzz_${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(nw_fuzzers nw_fuzz_${target})
    add_test(NAME fuzz_corpus_${target}
             COMMAND nw_fuzz_${target} -runs=0 ${NW_FUZZ_CORPUS}/${target})
  endforeach()
else()
  add_executable(nw_fuzz_seeds EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/fuzz/make_seeds.cc)
  target_include_directories(nw_fuzz_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fuzz)
  target_link_libraries(nw_fuzz_seeds PRIVATE nw_headless)
endif()
