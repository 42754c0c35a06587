#pragma once
#include <optional>
#include <string>

#include "files/song_files.h"

namespace nw {

struct Program;

// The loads and saves behind the file commands and the command line: the file I/O and the STATUS
// line around the pure formats. Each empties status_message first; a load that fails leaves the
// song exactly as it was, a save that fails leaves the old file as it was, and status_message
// says why.

// A song file replaces the song; the session follows it (device choice, voices, position 0).
bool load_song(Program& program, const std::string& name);
bool save_song(Program& program, const std::string& name);

// A module becomes a four-track AdLib song; its sample names appear in the NAME field as the
// header is read, and a file that is no module gets the "NOT AN AMIGA MODULE !" box.
bool load_module(Program& program, const std::string& name);
bool save_module(Program& program, const std::string& name);

// The track marked with F7 (marked_track) from or into a track file; both need an open song.
bool load_track(Program& program, const std::string& name);
bool save_track(Program& program, const std::string& name);

// Whole songs as the command line meets them, told apart by content.
// Loads either kind and brings the session in line as the LOAD commands do: current_pattern from
// position 0, marked_track 0, and for a module an AdLib song of 4 voices. No box, no NAME echo.
// Gives the kind of file that loaded, or nothing when it did not load.
std::optional<SongFileKind> load_song_file(Program& program, const std::string& name);
// Writes the song in the given format (NWT or module).
bool save_song_file(Program& program, const std::string& name, SongFileKind kind);

}  // namespace nw
