#pragma once
#include <string>

namespace nw {

struct Program;

// The FILES BOX, a modal panel at (100, 45) copied from the top-left corner of the sprite sheet.
// Every region test is strict on all four sides.
namespace file_dialog_layout {
inline constexpr int box_x = 100, box_y = 45, box_w = 119, box_h = 109;
inline constexpr int mask_x = 105, mask_y = 60, mask_w = 55;
inline constexpr int list_x = 105, list_y = 70, list_w = 96, list_h = 59;
inline constexpr int visible_rows = 10, row_pitch = 6;
inline constexpr int name_x = 105, name_y = 134, name_w = 48;
inline constexpr int name_right = 153;  // the cursor stops here: 12 characters
inline constexpr int scroll_step = 9;
inline constexpr int drive_rows = 6;

inline constexpr bool in_row(int i, int x, int y) { return 104 < x && x < 199 && 69 + 6 * i < y && y < 77 + 6 * i; }
inline constexpr bool in_name_field(int x, int y) { return 103 < x && x < 153 && 132 < y && y < 140; }
inline constexpr bool in_scroll_up(int x, int y) { return 204 < x && x < 215 && 68 < y && y < 99; }
inline constexpr bool in_scroll_down(int x, int y) { return 204 < x && x < 215 && 121 < y && y < 130; }
inline constexpr bool in_ok(int x, int y) { return 106 < x && x < 155 && 142 < y && y < 150; }
inline constexpr bool in_cancel(int x, int y) { return 162 < x && x < 211 && 142 < y && y < 150; }
// Drive 0 (A) to 11 (L) under the pointer, or -1.
inline constexpr int drive_at(int x, int y) {
  for (int r = 0; r < drive_rows; ++r) {
    if (!(81 + 6 * r < y && y < 88 + 6 * r)) continue;
    if (205 < x && x < 210) return 2 * r;
    if (209 < x && x < 214) return 2 * r + 1;
  }
  return -1;
}
}  // namespace file_dialog_layout

// Asks for a file name under the mask ("*.NWT", "*.MOD", "*.TRK") and returns it, relative to the
// current directory, or an empty text when the user cancelled. Changing drive or directory in the
// panel changes them for the whole program; they stay so after it closes, also on cancel.
std::string file_dialog(Program& program, const std::string& mask);

}  // namespace nw
