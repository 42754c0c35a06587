# `cmake --install` into a folder of the build tree, then the installed files and programs checked as
# a user meets them (the tracker started from there under a private X server).
add_test(NAME install_tree_xvfb
         COMMAND sh -c "rm -rf \"$1\" && \"$2\" --install \"$3\" --prefix \"$1\" >/dev/null && \"$4\" \"$1\" \"$5\""
                 install_tree ${CMAKE_BINARY_DIR}/install-check ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR}/packaging/check_installed.sh
                 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/nwt_loader/adlib4.nwt)
set_tests_properties(install_tree_xvfb PROPERTIES TIMEOUT 180)
