#pragma once
#include <string>

namespace nw {

struct Program;

// The tracker on whatever machine the program was given: the welcome line, the start-up (pictures,
// tables, palette animation), the panel, the song file named on the command line if any (opened
// as a drop opens it; one that does not open leaves the reason on the STATUS line and on standard
// error), then the main loop until QUIT confirmed or the window closes. Returns the process exit
// status: 0 when the program ended, 1 when start-up could not read its pictures (it has said why
// on standard error).
int run_tracker(Program& program, const std::string& argv0 = {}, const std::string& song_file = {});

}  // namespace nw
