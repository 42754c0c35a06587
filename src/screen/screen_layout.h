#pragma once
// Where everything sits on the two pictures: the places the program clears, draws over, XORs and
// hit-tests, kept in one header so the screens and the picture generator in tools/picgen use the
// same numbers. Coordinates are pixels of the 320 x 200 screen (or of a picture, which is laid
// out the same way).

namespace nw::layout {

// A rectangle of pixels: left, top, width, height.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr int right() const { return x + w - 1; }   // last column inside
  constexpr int bottom() const { return y + h - 1; }  // last row inside
  constexpr bool contains(int px, int py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
};

// A click region: every hit test of the program is strict on all four sides, so a point hits when
// left < x < right and top < y < bottom.
struct Region {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool hit(int px, int py) const { return left < px && px < right && top < py && py < bottom; }
  // The pixels that hit.
  constexpr Rect inside() const { return {left + 1, top + 1, right - left - 1, bottom - top - 1}; }
};

// Colours of the main picture's palette that the program draws with.
inline constexpr int black = 0;
inline constexpr int dark_purple = 1;
inline constexpr int field_purple = 2;  // every field the program clears
inline constexpr int light_purple = 3;  // the XOR value of every highlight
inline constexpr int white = 12;
inline constexpr int highlight_xor = 3;

// --- main screen: panel ------------------------------------------------------------------------
inline constexpr int panel_rows = 9;  // POSITION .. SPEED
inline constexpr int panel_row_pitch = 11;
inline constexpr int panel_value_x = 75;
// The 12 x 5 box a panel value is drawn in (3 characters), row r = 0..8.
constexpr Rect panel_value_box(int r) { return {panel_value_x, panel_row_pitch * r + 3, 12, 5}; }
// Arrow c (0 up, 1 down) of panel row r = 0..9; row 9's arrows do nothing and are not painted.
constexpr Region panel_arrow(int c, int r) {
  return {88 + 8 * c, panel_row_pitch * r, 95 + 8 * c, panel_row_pitch * r + 10};
}
inline constexpr Rect name_field{43, 101, 208, 5};
inline constexpr Region name_region{0, 99, 252, 108};
inline constexpr Rect octave_field{311, 101, 7, 5};
inline constexpr Rect status_line{59, 111, 260, 5};

// --- main screen: device buttons and menu --------------------------------------------------------
inline constexpr int device_buttons = 3;  // SPK, ADL, SBP
constexpr Region device_button(int r) { return {105, 11 * r, 119, 11 * r + 9}; }
// A device button lights up while its device's song is open; device d = 1..5 highlights row d - 1
// (4 and 5 have no painted button: a loaded file can name them, and the highlight falls on the logo).
constexpr Rect device_highlight(int r) { return {105, 11 * r, 14, 9}; }

inline constexpr int menu_columns = 5, menu_rows = 3;
// Menu button (c, r), c = 0..4, r = 0..2; its index is 5r + c.
constexpr Region menu_button(int c, int r) { return {121 + 40 * c, 11 * r, 159 + 40 * c, 11 * r + 9}; }
constexpr Rect menu_highlight(int c, int r) { return {121 + 40 * c, 11 * r, 38, 9}; }

// --- main screen: the logo's meter bars ---------------------------------------------------------
inline constexpr int meter_bars = 14;
inline constexpr Rect meter_area{108, 60, 207, 36};  // rows 60..95, columns 108..314
// Bar g = 1..14 is painted with palette entries 16g .. 16g + 15 only.
constexpr int meter_first_entry(int g) { return 16 * g; }

// --- main screen: pattern area -------------------------------------------------------------------
inline constexpr int pattern_area_top = 119;                 // rows 119..199 belong to the editors
inline constexpr Rect help_clear{1, 120, 318, 79};           // the help screen clears this
// The help screen's page button, beside its close button (the FM editor's EXIT face): PAGE 2 on the
// original's page of help, PAGE 1 on the page of the keys added since.
inline constexpr Rect help_page_face{24, 121, 31, 9};
inline constexpr Region help_page_button{24, 121, 54, 129};
inline constexpr int grid_top = 131, grid_rows = 66;         // y 131..196
inline constexpr int grid_row_pitch = 6, grid_visible_rows = 11;
inline constexpr int cursor_line_y = 161;                    // text of the cursor row
inline constexpr int cursor_band_top = 160, cursor_band_bottom = 166;  // the cursor marks' rows
inline constexpr Rect row_number_column{4, grid_top, 8, grid_rows};
inline constexpr int track_columns = 8;
constexpr Rect track_column(int c) { return {16 + 36 * c, grid_top, 32, grid_rows}; }
// The frame between the columns, c = 0..8: x 12 + 36c to 14 + 36c.
constexpr Rect column_border(int c) { return {12 + 36 * c, grid_top, 3, grid_rows}; }

// --- sprite sheet: the file dialog's FILES BOX ---------------------------------------------------
inline constexpr Rect files_box_face{0, 0, 119, 109};  // in the sprite sheet
inline constexpr int files_box_x = 100, files_box_y = 45;  // where it is copied on the screen
inline constexpr Rect files_mask_field{105, 60, 55, 5};
inline constexpr Rect files_list_area{105, 70, 96, 59};
inline constexpr int files_list_rows = 10;
constexpr int files_list_row_y(int i) { return 70 + 6 * i; }
constexpr Region files_list_row(int i) { return {104, 69 + 6 * i, 199, 77 + 6 * i}; }
inline constexpr Rect files_name_field{105, 134, 48, 5};
inline constexpr Region files_name_region{103, 132, 153, 140};
inline constexpr Region files_scroll_up{204, 68, 215, 99};
inline constexpr Region files_scroll_down{204, 121, 215, 130};
inline constexpr int files_drive_rows = 6;  // drives A..L, two per row
// Drive 2r + c: c = 0 the left column, 1 the right one.
constexpr Region files_drive(int c, int r) { return {205 + 4 * c, 81 + 6 * r, 210 + 4 * c, 88 + 6 * r}; }
inline constexpr Region files_ok{106, 142, 155, 150};
inline constexpr Region files_cancel{162, 142, 211, 150};

// --- sprite sheet: the OK / CANCEL dialog box ----------------------------------------------------
inline constexpr Rect dialog_face{118, 0, 124, 81};  // in the sprite sheet
inline constexpr int dialog_x = 100, dialog_y = 60;   // where it is copied on the screen
inline constexpr int dialog_centre_x = 163;           // titles and message lines centre here
inline constexpr int dialog_title_y = 65;
// Message line i of n + 1 lines, where n = the message length / 15 rounded.
constexpr int dialog_message_y(int n, int i) { return 97 - 3 * n + 6 * i; }
inline constexpr Region dialog_ok{109, 125, 158, 133};
inline constexpr Region dialog_cancel{165, 125, 214, 133};
// The CONFIG box lays its settings on the same face, one row each between the title and the
// buttons: the name on the left, the value on the right; a click on the row changes the value.
// Seven rows need the room of the face's logo, which is covered with the face's plain colour
// (as found at settings_plain_x, settings_plain_y).
inline constexpr Rect settings_area{103, 73, 118, 49};
inline constexpr int settings_plain_x = 104, settings_plain_y = 118;  // on the screen, left of OK
inline constexpr int settings_rows = 7;
constexpr int settings_row_y(int i) { return 76 + 6 * i; }
inline constexpr int settings_name_x = 107, settings_value_x = 183;
constexpr Region settings_row(int i) { return {104, settings_row_y(i) - 1, 219, settings_row_y(i) + 5}; }

// --- sprite sheet: the FM voice editor panel, copied to the same rows -----------------------------
inline constexpr int fm_panel_top = 119;
inline constexpr Region fm_exit{2, 121, 20, 129};
inline constexpr Rect exit_face{2, 121, 20, 9};  // also the help screen's close button
inline constexpr Region fm_switch{39, 121, 121, 129};  // ADLIB FM SYNTHETISER
inline constexpr Rect fm_switch_highlight{39, 121, 83, 9};
inline constexpr Region fm_test{140, 121, 158, 129};
inline constexpr Rect fm_test_highlight{140, 121, 19, 9};
inline constexpr int fm_grid_rows = 7;
// Grid button of side s (0 the left grid, 1 the right), row r = 0..6, c = 0 up, 1 down.
constexpr Region fm_arrow(int s, int r, int c) {
  const int x = (s == 0 ? 56 : 135) + 12 * c;
  return {x, 131 + 9 * r, x + 11, 139 + 9 * r};
}
constexpr int fm_value_y(int r) { return 133 + 9 * r; }
inline constexpr int fm_left_value_x = 43, fm_right_value_x = 122;
// The boxes cleared before a value is drawn; the right grid's values start one column left of it.
constexpr Rect fm_value_box(int s, int r) { return {s == 0 ? 43 : 123, fm_value_y(r), 12, 5}; }

}  // namespace nw::layout
