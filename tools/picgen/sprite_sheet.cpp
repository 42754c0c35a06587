#include <array>
#include <string>

#include "picgen/pictures.h"

namespace picgen {
namespace L = nw::layout;
namespace {

// A screen rectangle or click region of the file dialog or the dialog box, moved to where its
// panel lies in the sheet.
Rect on_sheet(Rect screen, int panel_x, int panel_y, Rect face) {
  return {screen.x - panel_x + face.x, screen.y - panel_y + face.y, screen.w, screen.h};
}
Rect files(Rect screen) { return on_sheet(screen, L::files_box_x, L::files_box_y, L::files_box_face); }
Rect dialog(Rect screen) { return on_sheet(screen, L::dialog_x, L::dialog_y, L::dialog_face); }

void paint_files_box(Canvas& c) {
  const Rect box = L::files_box_face;
  framed_panel(c, box);
  const Rect title{box.x + 2, box.y + 2, box.w - 4, 9};
  fill(c, title, colour::dark_purple);
  centred_text(c, "FILES BOX", title, colour::bright_yellow, 2);

  sunken_field(c, files(L::files_mask_field));
  const Rect mask = files(L::files_mask_field);
  shadowed_text(c, "MASK", mask.right() + 5, mask.y, colour::grey, colour::dark_purple);
  sunken_field(c, files(L::files_list_area));
  sunken_field(c, files(L::files_name_field));
  const Rect name = files(L::files_name_field);
  shadowed_text(c, "NAME", name.right() + 5, name.y, colour::grey, colour::dark_purple);

  // Scroll up takes the top of its tall region; the drive buttons below it are tested after it.
  const Rect up = L::files_scroll_up.inside();
  const int drives_top = L::files_drive(0, 0).inside().y;
  arrow_button(c, files({up.x, up.y, up.w, drives_top - 1 - up.y}), Arrow::up);
  arrow_button(c, files(L::files_scroll_down.inside()), Arrow::down);

  // Drives A..L: a keypad of letters, two to a row, each on its own dark cell.
  const Rect first = L::files_drive(0, 0).inside();
  const Rect last = L::files_drive(1, L::files_drive_rows - 1).inside();
  // A light rim, so the black cells stand apart from everything around them.
  bevel(c, files({first.x - 1, first.y - 1, last.right() - first.x + 3, last.bottom() - first.y + 3}),
        colour::light_purple, colour::light_purple);
  for (int r = 0; r < L::files_drive_rows; ++r) {
    for (int col = 0; col < 2; ++col) {
      const Rect cell = files(L::files_drive(col, r).inside());
      fill(c, cell, (r + col) % 2 == 0 ? colour::dark_purple : colour::black);
      const char letter[2] = {static_cast<char>('A' + 2 * r + col), 0};
      text(c, letter, cell.x, cell.y, colour::white);
    }
  }

  button(c, files(L::files_ok.inside()), "OK");
  button(c, files(L::files_cancel.inside()), "CANCEL");
}

void paint_dialog_box(Canvas& c) {
  const Rect box = L::dialog_face;
  framed_panel(c, box);
  // The title bar under the title the program draws at y 65, factor 2.
  const Rect title = dialog({L::dialog_x + 2, L::dialog_title_y - 2, box.w - 4, 9});
  fill(c, title, colour::dark_purple);
  // The logo between the title and the message lines.
  const uint8_t ice[3] = {colour::cyan, colour::cyan + 1, colour::cyan + 2};
  const std::string_view word = "NOTEWRIGHT";
  const int w = logo_width(word, 2);
  logo_text(c, word, box.x + (box.w - w) / 2 - 1, title.bottom() + 3, 2, 2, ice);
  button(c, dialog(L::dialog_ok.inside()), "OK");
  button(c, dialog(L::dialog_cancel.inside()), "CANCEL");
}

void paint_piano(Canvas& c, int x, int y) {
  // One octave of the piano keys the test plays; the letters are the keys that sound them.
  constexpr std::array<const char*, 7> white_keys = {"Q/A", "S", "D", "F", "G", "H", "J"};
  constexpr std::array<const char*, 7> black_keys = {"Z/W", "E", nullptr, "T", "Y", "U", nullptr};
  const int key_w = 20, white_h = 46, black_w = 13, black_h = 27;
  for (int k = 0; k < 7; ++k) {
    const Rect key{x + key_w * k, y, key_w + 1, white_h};
    fill(c, key, colour::black);
    fill(c, {key.x + 1, key.y, key.w - 2, key.h - 1}, colour::white);
    vline(c, key.right() - 1, key.y, key.bottom() - 1, colour::grey);
    hline(c, key.x + 1, key.right() - 1, key.bottom() - 1, colour::grey);
    centred_text(c, white_keys[k], {key.x, key.bottom() - 9, key.w, 5}, colour::dark_purple);
  }
  for (int k = 0; k < 7; ++k) {
    if (black_keys[k] == nullptr) continue;
    const Rect key{x + key_w * (k + 1) - black_w / 2, y, black_w, black_h};
    fill(c, key, colour::black);
    vline(c, key.x + 1, key.y, key.bottom() - 2, colour::dark_grey);
    centred_text(c, black_keys[k], {key.x, key.bottom() - 8, key.w, 5}, colour::white);
  }
}

void paint_fm_editor(Canvas& c) {
  framed_panel(c, {0, L::fm_panel_top, 320, 200 - L::fm_panel_top});
  // EXIT's bevel lies on its 20 x 9 face's edge; the column right of it stays panel purple,
  // which is what the help screen's cleared background shows there too.
  button(c, {L::exit_face.x, L::exit_face.y, L::exit_face.w - 1, L::exit_face.h}, "EXIT");
  button(c, L::fm_switch_highlight, "ADLIB FM SYNTHETISER");
  button(c, L::fm_test_highlight, "TEST");

  constexpr std::array<const char*, L::fm_grid_rows> left = {"OPERATOR:", "MULTIPLE:", "KSR:", "ENV TYPE:",
                                                             "AMOD/VIBR:", "TOTAL LEV:", "SCAL LEV:"};
  constexpr std::array<const char*, L::fm_grid_rows> right = {"DECAY RAT:", "ATTACK RT:", "RELEASE R:", "SUBSTAIN:",
                                                              "CONNECT:",   "FEEDBACK:",  "WAVE SEL:"};
  for (int r = 0; r < L::fm_grid_rows; ++r) {
    const int y = L::fm_value_y(r);
    shadowed_text(c, left[r], 2, y, colour::white, colour::dark_purple);
    shadowed_text(c, right[r], 81, y, colour::white, colour::dark_purple);
    sunken_field(c, L::fm_value_box(0, r));
    // The right grid's values are drawn one column left of the box the program clears.
    const Rect box = L::fm_value_box(1, r);
    sunken_field(c, {L::fm_right_value_x, box.y, box.right() - L::fm_right_value_x + 1, box.h});
    for (int side = 0; side < 2; ++side) {
      arrow_button(c, L::fm_arrow(side, r, 0).inside(), Arrow::up);
      arrow_button(c, L::fm_arrow(side, r, 1).inside(), Arrow::down);
    }
  }

  // Beside the grid: what the test button does, and the keys it plays.
  const Rect help{166, 122, 148, 5};
  centred_text(c, "TEST: PLAY ON THE PIANO KEYS", help, colour::bright_yellow);
  centred_text(c, "F1/F2 OCTAVE - ESC STOPS", {help.x, help.y + 7, help.w, 5}, colour::grey);
  paint_piano(c, 170, 141);
}

}  // namespace

void paint_sprite_sheet(Canvas& c) {
  fill(c, {0, 0, 320, 200}, colour::black);
  paint_files_box(c);
  paint_dialog_box(c);
  paint_fm_editor(c);
}

}  // namespace picgen
