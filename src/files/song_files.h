#pragma once
#include <string>

namespace nw {

struct Program;

// Whole-song files as the command line meets them: told apart by what they hold, not by name.
enum class SongFileKind { unknown, nwt, mod };

// NWT by its magic at the start, a module by "M.K." at 1080. Unknown for anything else, and for a
// file that cannot be read (status_message then says why).
SongFileKind detect_song_file(Program& program, const std::string& name);

// Loads a song or module into the program and brings the song state in line as the LOAD commands
// do: current_pattern from position 0, marked_track 0, and for a module an AdLib song of 4 voices.
// True when the song was loaded; status_message then holds nothing or a warning, else the reason.
bool load_song_file(Program& program, const std::string& name);

// Writes the song in the given format (NWT or module).
bool save_song_file(Program& program, const std::string& name, SongFileKind kind);

}  // namespace nw
