#pragma once
#include <string>

namespace nw {

struct Program;

// The panel of song values at the left of the main screen. Row r (0..8) shows its value at
// (75, 11r + 3); row 9 holds the NAME field (43, 101) and the OCTAVE field (311, 101).
namespace panel {
inline constexpr int value_x = 75;
inline constexpr int position_y = 3, length_y = 14, pattern_y = 25, pattern_count_y = 36, restart_y = 47,
                     instrument_y = 58, device_y = 69, voices_y = 80, speed_y = 91;
inline constexpr int name_x = 43, name_y = 101, name_w = 208;
inline constexpr int octave_x = 311, octave_y = 101, octave_w = 7;
inline constexpr int arrow_count = 20;
}  // namespace panel

// A number written without sign and left-padded with "0" to `width` characters.
std::string zero_padded(int value, int width, bool hexadecimal = false);

// Fills the 12 x 5 value box at (75, y) with colour 2 and draws the 3-character text in colour 0.
void draw_field(Program& program, int y, const std::string& text);
// Redraws every field from the current values (it recomputes nothing).
void refresh_panel(Program& program);
// The shared redraws of the fields the editors change too.
void redraw_octave(Program& program);
void redraw_instrument_and_name(Program& program);
// The name NAME shows: the song name for instrument 0, else the instrument's name.
std::string current_name(Program& program);
// One arrow's action (0..19: row * 2, plus 1 for the down arrow), with its condition and redraws.
void panel_arrow(Program& program, int index);
// Lets the user type the current name; Escape stores an empty name.
void edit_name_field(Program& program);

}  // namespace nw
