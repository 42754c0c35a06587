#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace nw {

struct Program;

inline constexpr const char* picture_file_name = "notewright.pic";

// What start-up came to. Without its pictures the program cannot show a screen: `problem` then
// says which file was looked for and where, and the entry point prints it and exits with status 1.
struct StartupResult {
  bool ok = true;
  std::string problem;
};

// The places the picture file is looked for, in order: beside the executable (found through
// /proc/self/exe, else through argv0), then the installed data directory, then share/notewright
// beside the executable's bin folder (an installed tree moved elsewhere). Never the current
// directory: the file dialog moves that wherever the user goes.
std::vector<std::filesystem::path> picture_file_candidates(const std::string& argv0 = {});

// The start-up sequence: video mode, key repeat, pointer limits, song defaults, the pictures and
// palette from the picture file (program.picture_file when it is already set, else the first
// candidate that opens), the mouse, zeroed song stores, the main picture on screen and the meter
// bars drained into the background. The file is read whole or not at all: a missing or damaged
// file leaves the program unstarted and says so in the result.
StartupResult run_startup(Program& program, const std::string& argv0 = {});

}  // namespace nw
