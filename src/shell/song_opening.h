#pragma once
#include <string>

namespace nw {

struct Program;

// Songs opened the desktop's way: named on the command line or dropped on the window.

// The STATUS line for a whole-song load (L, LOAD NWT, LOAD MOD, a drop) while a song is open: the
// song must be closed first, with the device button that started it.
void say_close_song_first(Program& program);

// A song or module file (told apart by content) opened as LOAD NWT or LOAD MOD opens it, with the
// file's folder made the current folder. A song already open, a missing file or a damaged one
// leaves everything as it was and the STATUS line says why. True when the song is open.
bool open_song_path(Program& program, const std::string& path);

// A file dropped on the main screen: without a song, a song or module opens as above; with one, a
// track file loads into the marked track as LOAD TRAC does, and anything else is refused with the
// STATUS line of say_close_song_first.
void open_dropped_file(Program& program, const std::string& path);

}  // namespace nw
