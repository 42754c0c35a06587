#pragma once
#include <array>
#include <string>

namespace nw {

struct Program;

// The three lines of our own about text, with the version from the build.
std::array<std::string, 3> about_lines();

// ABOUT: the help text over the pattern area until the close button is clicked.
void show_help(Program& program);

}  // namespace nw
