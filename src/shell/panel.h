#pragma once
#include <string>

#include "screen/screen_layout.h"
#include "screen/text.h"

#include "program/program.h"

namespace nw {

// The panel of song values at the left of the main screen. Row r (0..8) shows its value at
// (75, 11r + 3); row 9 holds the NAME field (43, 101) and the OCTAVE field (311, 101).
namespace panel {
inline constexpr int value_x = layout::panel_value_x;
inline constexpr int position_y = layout::panel_value_box(0).y, length_y = layout::panel_value_box(1).y,
                     pattern_y = layout::panel_value_box(2).y, pattern_count_y = layout::panel_value_box(3).y,
                     restart_y = layout::panel_value_box(4).y, instrument_y = layout::panel_value_box(5).y,
                     device_y = layout::panel_value_box(6).y, voices_y = layout::panel_value_box(7).y,
                     speed_y = layout::panel_value_box(8).y;
inline constexpr int name_x = layout::name_field.x, name_y = layout::name_field.y, name_w = layout::name_field.w;
inline constexpr int octave_x = layout::octave_field.x, octave_y = layout::octave_field.y,
                     octave_w = layout::octave_field.w;
inline constexpr int arrow_count = 20;
}  // namespace panel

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
// What an undo of the arrow's change is called on the STATUS line ("LENGTH", "NUM PATT", ...).
std::string panel_arrow_label(int index);
// Lets the user type the current name; Escape stores an empty name.
void edit_name_field(Program& program);
// The NAME field cleared and `text` drawn in it (a module load shows its names there as it reads).
void show_in_name_field(Program& program, const std::string& text);
// Answers the editors' redraw requests (installed into the program by the shell).
void draw_panel_field(Program& program, PanelField field);

}  // namespace nw
