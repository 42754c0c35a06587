#pragma once

namespace nw {

struct Program;

// The file commands of the main menu. Each asks for a name in the FILES BOX; a cancelled box (an
// empty name) does nothing more, apart from what LOAD MOD always redraws.
bool file_command_needs_no_song(const Program& program);  // the loads of a whole song
bool file_command_needs_song(const Program& program);     // the saves and the track loads

void load_nwt_command(Program& program);    // slot 7, hot key L
void save_nwt_command(Program& program);    // slot 8, hot key S
void load_track_command(Program& program);  // slot 9: into the track marked with F7
void save_track_command(Program& program);  // slot 10: the track marked with F7
void load_mod_command(Program& program);    // slot 11: a module becomes a 4-voice AdLib song
void save_mod_command(Program& program);    // slot 12: the notes and instrument names as a module

// The panel after a whole song was loaded: its values, the device button of the song lit, PATTERN
// following position 0 and the first track marked.
void show_opened_song(Program& program);

}  // namespace nw
