#pragma once
#include <string>

#include "screen/screen_layout.h"

namespace nw {

struct Program;

// Geometry of the main screen's clickable regions. Every hit test is strict on all four sides.
namespace main_screen {
inline constexpr int status_x = layout::status_line.x, status_y = layout::status_line.y,
                     status_w = layout::status_line.w;
inline constexpr int menu_x(int column) { return layout::menu_highlight(column, 0).x; }
inline constexpr int menu_y(int row) { return layout::menu_highlight(0, row).y; }
inline constexpr int device_x = layout::device_highlight(0).x;
inline constexpr int device_y(int row) { return layout::device_highlight(row).y; }
}  // namespace main_screen

inline constexpr const char* welcome_line = "WELCOME INTO THE ULTIMATE SHIP EDITOR FOR SPEAKER/ADLIB/SBPRO.";
inline constexpr const char* program_title = "NOTEWRIGHT 1.0";
// What the dialog box asks before a song with changes not saved is closed or the program quits.
inline constexpr const char* unsaved_close_question = "SONG NOT SAVED! CLOSE IT ?";
inline constexpr const char* unsaved_quit_question = "SONG NOT SAVED! QUIT ?";

// Region index under (x, y), or -1.
int hit_menu_button(int x, int y);    // 5r + c
int hit_arrow_button(int x, int y);   // 2r + c
int hit_device_button(int x, int y);  // 0 SPK, 1 ADL, 2 SBP
bool hit_name_field(int x, int y);

// XOR with 3 of a menu button's or device button's rectangle: highlight and its undoing.
void toggle_menu_highlight(Program& program, int index);
void toggle_device_highlight(Program& program, int device);  // 1..5; 4 and 5 fall on the logo

// Start or close a song with device button r (0..2).
void device_action(Program& program, int row);

// The STATUS line: cleared, status_message drawn, then emptied.
void show_status_line(Program& program);

// The main loop; returns only by ProgramEnd (QUIT confirmed, window closed). It starts at its first
// step, the STATUS line, unless told to start waiting for input (a test resuming a stopped loop).
void run_main_loop(Program& program, bool start_with_status_line = true);

}  // namespace nw
