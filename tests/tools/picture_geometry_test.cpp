// The painted pictures against the places the program clears, draws over, XORs and hit-tests.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/picture_block.h"
#include "screen/text.h"
#include "screen/screen_layout.h"

namespace nw {
namespace {

namespace L = layout;
using L::Rect;
using L::Region;

// Both decoded pictures, on the heap: main gets the file's first picture block, sheet the second.
struct Pictures {
  std::unique_ptr<Buffer> main = std::make_unique<Buffer>();
  std::unique_ptr<Buffer> sheet = std::make_unique<Buffer>();
};

const Pictures& pictures() {
  // Decoded once, on first use, and shared by every test.
  static const Pictures decoded = [] {
    Pictures p;
    // Reads notewright.pic from NW_BINARY_DIR; a missing file gives an empty vector.
    std::ifstream in(std::string(NW_BINARY_DIR) + "/notewright.pic", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t offset = 0;
    // The same offset is handed to each read, so blocks are taken in file order: first into main,
    // then into sheet.
    for (Buffer* target : {p.main.get(), p.sheet.get()}) {
      const auto block = read_kpict_block(file, offset);
      // With no block the loop stops, leaving this and any later buffer as constructed.
      if (!block) break;
      auto staging = std::make_unique<Buffer>();
      std::copy(block->packed.begin(), block->packed.end(), staging->bytes.begin());
      unpack_picture(*staging, static_cast<uint32_t>(block->packed.size()), *target);
    }
    return p;
  }();
  return decoded;
}

// Pictures are 320 pixels wide, one byte each, row by row: (10, 2) is byte 650. Callers must keep
// x in 0..319 and y in 0..199.
uint8_t px(const Buffer& b, int x, int y) { return b.bytes[static_cast<size_t>(320 * y + x)]; }

// A control as the program knows it: where a click hits it, and the rectangle it XORs (if any).
struct Control {
  std::string name;
  Region region;
  // Only highlighted controls use the highlight rectangle; the rest leave it zeroed.
  bool highlighted = false;
  Rect highlight{};
};

// Moves a screen region of a panel to where the panel lies in the sprite sheet.
Region on_sheet(Region r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
// Shifts by the difference between the files box's face on the sheet and its screen position; the
// Rect overload below does the same for rectangles.
Region files_sheet(Region r) {
  return on_sheet(r, L::files_box_face.x - L::files_box_x, L::files_box_face.y - L::files_box_y);
}
Region dialog_sheet(Region r) { return on_sheet(r, L::dialog_face.x - L::dialog_x, L::dialog_face.y - L::dialog_y); }
Rect files_sheet(Rect r) {
  return {r.x + L::files_box_face.x - L::files_box_x, r.y + L::files_box_face.y - L::files_box_y, r.w, r.h};
}

// Menu buttons are numbered five per row, as the label table in ButtonsAndRowsCarryTheirLabels
// lists them; only menu and device buttons carry a highlight.
std::vector<Control> main_screen_controls() {
  std::vector<Control> controls;
  for (int r = 0; r < L::menu_rows; ++r)
    for (int c = 0; c < L::menu_columns; ++c)
      controls.push_back({"menu " + std::to_string(5 * r + c), L::menu_button(c, r), true, L::menu_highlight(c, r)});
  for (int r = 0; r < L::panel_rows; ++r)
    for (int c = 0; c < 2; ++c) controls.push_back({"arrow " + std::to_string(2 * r + c), L::panel_arrow(c, r)});
  for (int r = 0; r < L::device_buttons; ++r)
    controls.push_back({"device " + std::to_string(r), L::device_button(r), true, L::device_highlight(r)});
  return controls;
}

// FM panel controls are checked at their layout coordinates as they stand; files box and dialog
// controls are moved onto the sheet first.
std::vector<Control> sprite_sheet_controls() {
  std::vector<Control> controls;
  controls.push_back({"EXIT", L::fm_exit});
  controls.push_back({"ADLIB FM SYNTHETISER", L::fm_switch, true, L::fm_switch_highlight});
  controls.push_back({"TEST", L::fm_test, true, L::fm_test_highlight});
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < L::fm_grid_rows; ++r)
      for (int c = 0; c < 2; ++c)
        controls.push_back({"fm grid " + std::to_string(14 * s + 2 * r + c), L::fm_arrow(s, r, c)});
  controls.push_back({"files OK", files_sheet(L::files_ok)});
  controls.push_back({"files CANCEL", files_sheet(L::files_cancel)});
  // Scroll up's region reaches down over the first three rows of drive buttons (a click there
  // does both); its face is the part above them.
  Region up = L::files_scroll_up;
  // Trimmed to end where the first drive button's region begins, so the overlap check does not
  // flag the pair.
  up.bottom = L::files_drive(0, 0).top;
  controls.push_back({"files scroll up", files_sheet(up)});
  controls.push_back({"files scroll down", files_sheet(L::files_scroll_down)});
  for (int r = 0; r < L::files_drive_rows; ++r)
    for (int c = 0; c < 2; ++c)
      controls.push_back({std::string("drive ") + static_cast<char>('A' + 2 * r + c), files_sheet(L::files_drive(c, r))});
  controls.push_back({"dialog OK", dialog_sheet(L::dialog_ok)});
  controls.push_back({"dialog CANCEL", dialog_sheet(L::dialog_cancel)});
  return controls;
}

// The colour a control's face is painted in: the most common colour of its inside, labels aside.
uint8_t face_colour(const Buffer& b, Rect inside) {
  std::map<uint8_t, int> count;
  for (int y = inside.y; y <= inside.bottom(); ++y)
    for (int x = inside.x; x <= inside.right(); ++x)
      if (px(b, x, y) != L::white) ++count[px(b, x, y)];
  // The map yields colours in ascending order and only a strictly larger count wins, so a tie
  // picks the lower colour; an all-white inside gives 0.
  uint8_t best = 0;
  int most = -1;
  for (auto [colour, n] : count)
    if (n > most) best = colour, most = n;
  return best;
}

// Each control needs a painted face inside its click region covering at least half of it;
// highlighted ones must also XOR to panel purple; and no two click regions may overlap.
void check_controls(const Buffer& b, const std::vector<Control>& controls) {
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    const Rect inside = control.region.inside();
    const uint8_t face = face_colour(b, inside);
    EXPECT_NE(face, L::field_purple) << "a painted face, not the bare panel";

    // The face lies inside the click region: none of its colour on the lines just outside it
    // (corners aside, which a face inside cannot reach without crossing those lines).
    for (int x = inside.x; x <= inside.right(); ++x) {
      // Reads one row or column outside the inside rectangle, so every inside must keep a
      // one-pixel margin within the picture.
      EXPECT_NE(px(b, x, inside.y - 1), face) << "above, x " << x;
      EXPECT_NE(px(b, x, inside.bottom() + 1), face) << "below, x " << x;
    }
    for (int y = inside.y; y <= inside.bottom(); ++y) {
      EXPECT_NE(px(b, inside.x - 1, y), face) << "left, y " << y;
      EXPECT_NE(px(b, inside.right() + 1, y), face) << "right, y " << y;
    }
    // And it fills most of it: no stray speck passes for a face.
    int face_pixels = 0;
    // bounds.x/y start at the far corner and max_x/y at the near one, so the first matching pixel
    // sets both; bounds.w and h go unused.
    Rect bounds{inside.right(), inside.bottom(), 0, 0};
    int max_x = inside.x, max_y = inside.y;
    for (int y = inside.y; y <= inside.bottom(); ++y)
      for (int x = inside.x; x <= inside.right(); ++x)
        if (px(b, x, y) == face || px(b, x, y) == L::white) {
          // White label pixels count as face too.
          ++face_pixels;
          bounds.x = std::min(bounds.x, x), bounds.y = std::min(bounds.y, y);
          max_x = std::max(max_x, x), max_y = std::max(max_y, y);
        }
    // At least half of the inside: a 40 x 9 inside needs 180 such pixels.
    EXPECT_GE(face_pixels * 2, inside.w * inside.h);

    if (control.highlighted) {
      // The highlight covers the whole face and lights it: dark purple turns purple.
      const Rect h = control.highlight;
      // Both corners of the face's bounding box lie in the XOR rectangle, so the whole box does.
      EXPECT_TRUE(h.contains(bounds.x, bounds.y) && h.contains(max_x, max_y));
      EXPECT_EQ(face, L::dark_purple);
      // XORing the face with highlight_xor must give panel purple, the lit state.
      EXPECT_EQ(face ^ L::highlight_xor, L::field_purple);
    }
  }
  // No two controls share a pixel.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      // Edges are inclusive: when a.right() equals c.x the two share a column, which counts as
      // overlap.
      const Rect a = controls[i].region.inside(), c = controls[j].region.inside();
      const bool apart = a.right() < c.x || c.right() < a.x || a.bottom() < c.y || c.bottom() < a.y;
      EXPECT_TRUE(apart) << controls[i].name << " and " << controls[j].name;
    }
}

// main holds the main screen; sheet holds the FM panel, files box and dialog.
TEST(PictureGeometry, MainScreenControlsSitInTheirClickRegions) { check_controls(*pictures().main, main_screen_controls()); }

TEST(PictureGeometry, SpriteSheetControlsSitInTheirClickRegions) {
  check_controls(*pictures().sheet, sprite_sheet_controls());
}

// ASSERT_EQ returns from this helper at the first wrong pixel, so one bad field reports once while
// the calling test goes on.
void expect_plain(const Buffer& b, Rect r, uint8_t colour, const std::string& what) {
  for (int y = r.y; y <= r.bottom(); ++y)
    for (int x = r.x; x <= r.right(); ++x) ASSERT_EQ(px(b, x, y), colour) << what << " at " << x << ", " << y;
}

TEST(PictureGeometry, FieldsTheProgramClearsArePurple) {
  const Buffer& main = *pictures().main;
  for (int r = 0; r < L::panel_rows; ++r) expect_plain(main, L::panel_value_box(r), L::field_purple, "value box");
  expect_plain(main, L::name_field, L::field_purple, "NAME");
  expect_plain(main, L::octave_field, L::field_purple, "OCTAVE");
  expect_plain(main, L::status_line, L::field_purple, "STATUS");
  expect_plain(main, L::row_number_column, L::field_purple, "row numbers");
  for (int c = 0; c < L::track_columns; ++c) expect_plain(main, L::track_column(c), L::field_purple, "track column");

  const Buffer& sheet = *pictures().sheet;
  // The files box fields are given in screen coordinates and moved onto the sheet.
  expect_plain(sheet, files_sheet(L::files_mask_field), L::field_purple, "mask");
  expect_plain(sheet, files_sheet(L::files_list_area), L::field_purple, "list");
  expect_plain(sheet, files_sheet(L::files_name_field), L::field_purple, "file name");
  for (int r = 0; r < L::fm_grid_rows; ++r) {
    expect_plain(sheet, L::fm_value_box(0, r), L::field_purple, "left value");
    // The right grid's figures start one column left of the box the program clears.
    const Rect box = L::fm_value_box(1, r);
    // The width runs from fm_right_value_x to the box's right edge inclusive: from 100 to 120
    // gives 21.
    expect_plain(sheet, {L::fm_right_value_x, box.y, box.right() - L::fm_right_value_x + 1, box.h}, L::field_purple,
                 "right value");
  }
}

TEST(PictureGeometry, DialogTextLandsOnPlainGround) {
  // The title (width factor 2, up to 14 characters centred on x 163) and up to four message lines
  // of 15 characters: wherever they fall the ground is one colour other than the text's white.
  const Buffer& sheet = *pictures().sheet;
  // The dialog layout is in screen coordinates; dx and dy move each band onto the sheet.
  const int dx = L::dialog_face.x - L::dialog_x, dy = L::dialog_face.y - L::dialog_y;
  auto plain = [&](Rect screen, const std::string& what) {
    const Rect r{screen.x + dx, screen.y + dy, screen.w, screen.h};
    // The band's top-left pixel sets the colour the whole band must match.
    const uint8_t ground = px(sheet, r.x, r.y);
    EXPECT_NE(ground, L::white) << what;
    expect_plain(sheet, r, ground, what);
  };
  plain({L::dialog_centre_x - 56, L::dialog_title_y, 112, 5}, "title");
  // n + 1 lines for n from 0 to 3, with line i's y from dialog_message_y, so every layout of one
  // to four lines is checked.
  for (int n = 0; n <= 3; ++n)
    for (int i = 0; i <= n; ++i)
      plain({L::dialog_centre_x - 60, L::dialog_message_y(n, i), 119, 5}, "message line");
}

TEST(PictureGeometry, TheHelpScreensCloseButtonIsTheExitFace) {
  // The help screen copies this rectangle over its cleared purple: it holds the EXIT button and
  // nothing but panel purple beside it.
  const Buffer& sheet = *pictures().sheet;
  const Rect face = L::exit_face;
  // The face's rightmost column must be all panel purple, and the EXIT control's face dark purple.
  for (int y = face.y; y <= face.bottom(); ++y) EXPECT_EQ(px(sheet, face.right(), y), L::field_purple);
  EXPECT_EQ(face_colour(sheet, L::fm_exit.inside()), L::dark_purple);
}

TEST(PictureGeometry, MeterBarsUseOnlyTheirOwnEntriesAsAGradient) {
  const Buffer& main = *pictures().main;
  const Rect m = L::meter_area;
  // Indexed by bar (colour / 16, at most 14 since colour stays below 240) and step (colour % 16).
  std::array<std::array<bool, 16>, 15> steps_seen{};
  for (int x = m.x; x <= m.right(); ++x) {
    // bar 0 means no bar seen yet in this column; last_step starts above 15, so the first pixel
    // always passes.
    int bar = 0, last_step = 16;
    for (int y = m.y; y <= m.bottom(); ++y) {
      const int colour = px(main, x, y);
      if (colour == L::field_purple) continue;
      ASSERT_GE(colour, 16) << x << ", " << y;
      ASSERT_LT(colour, 240) << x << ", " << y;
      // Colour 53 is bar 3, step 5.
      const int g = colour / 16, step = colour % 16;
      if (bar == 0) bar = g;
      ASSERT_EQ(g, bar) << "one bar per column, at " << x << ", " << y;
      // Scanning down, a step may repeat but never rise.
      ASSERT_LE(step, last_step) << "the gradient falls towards the bottom, at " << x << ", " << y;
      last_step = step;
      steps_seen[g][step] = true;
    }
  }
  // Every bar from 1 to meter_bars must show all sixteen steps somewhere.
  for (int g = 1; g <= L::meter_bars; ++g)
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(steps_seen[g][k]) << "bar " << g << " step " << k;

  // Nothing else uses the bars' entries (they drain to purple at start-up) or the pointer's.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Outside main's meter area, and everywhere on the sheet, only entries below 16 or from 240
      // up may appear, and 255 appears in neither picture.
      const int a = px(main, x, y), b = px(*pictures().sheet, x, y);
      if (!m.contains(x, y)) {
        ASSERT_TRUE(a < 16 || a >= 240) << "main " << x << ", " << y;
      }
      ASSERT_TRUE(b < 16 || b >= 240) << "sheet " << x << ", " << y;
      ASSERT_NE(a, 255);
      ASSERT_NE(b, 255);
    }
}

TEST(PictureGeometry, ColumnBordersAreFilledInOnTheCursorLine) {
  const Buffer& main = *pictures().main;
  // Borders run from 0 to track_columns, one more than there are columns.
  for (int c = 0; c <= L::track_columns; ++c) {
    const Rect border = L::column_border(c);
    // The fill is read from the border's left pixel at the band's top; the whole band, three
    // pixels wide, must match it.
    const uint8_t fill = px(main, border.x, L::cursor_band_top);
    EXPECT_NE(fill, L::field_purple);
    expect_plain(main, {border.x, L::cursor_band_top, 3, L::cursor_band_bottom - L::cursor_band_top + 1}, fill,
                 "cursor line border");
    // The border's middle pixel at grid_top must differ from the fill.
    EXPECT_NE(px(main, border.x + 1, L::grid_top), fill) << "open elsewhere";
  }
}

// Whether `text` drawn at `factor` appears in `colour` inside `area` and nothing else of that colour does.
bool shows_text(const Buffer& b, Rect area, uint8_t colour, std::string_view text, int factor) {
  // Renders the text in colour 1 at the top-left of a scratch buffer 320 wide; only its first five
  // rows are read back.
  auto drawn = std::make_unique<std::array<uint8_t, 65536>>();
  draw_text(drawn->data(), text, 0, 0, 1, factor);
  std::vector<std::pair<int, int>> want, found;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 320; ++x)
      if ((*drawn)[320 * y + x]) want.emplace_back(x, y);
  for (int y = area.y; y <= area.bottom(); ++y)
    for (int x = area.x; x <= area.right(); ++x)
      if (px(b, x, y) == colour) found.emplace_back(x, y);
  // Unequal pixel counts or an empty rendering fail at once, so an empty string never passes.
  if (want.size() != found.size() || want.empty()) return false;
  // Same shape: the same offsets from the first lit pixel of each.
  int min_wx = 320, min_wy = 5, min_fx = 320, min_fy = 200;
  for (auto [x, y] : want) min_wx = std::min(min_wx, x), min_wy = std::min(min_wy, y);
  for (auto [x, y] : found) min_fx = std::min(min_fx, x), min_fy = std::min(min_fy, y);
  // Equal counts plus every wanted pixel present in found mean the shapes match, since found holds
  // no duplicates.
  for (size_t i = 0; i < want.size(); ++i) {
    bool present = false;
    for (auto [x, y] : found)
      if (x - min_fx == want[i].first - min_wx && y - min_fy == want[i].second - min_wy) present = true;
    if (!present) return false;
  }
  return true;
}

TEST(PictureGeometry, ButtonsAndRowsCarryTheirLabels) {
  const Buffer& main = *pictures().main;
  // Row-major, five per row, as main_screen_controls numbers them; the two empty entries are blank
  // buttons.
  const char* menu[15] = {"PLAY", "PATTERN", "CONFIG", "ABOUT", "QUIT", "EDIT", "INSTRUMEN", "LOAD NWT",
                          "SAVE NWT", "LOAD TRAC", "SAVE TRAC", "LOAD MOD", "SAVE MOD", "", ""};
  for (int i = 0; i < 15; ++i) {
    const Rect inside = L::menu_button(i % 5, i / 5).inside();
    // A blank button must hold no white pixel at all.
    if (menu[i][0] == 0) {
      for (int y = inside.y; y <= inside.bottom(); ++y)
        for (int x = inside.x; x <= inside.right(); ++x) EXPECT_NE(px(main, x, y), L::white) << "blank " << i;
      continue;
    }
    EXPECT_TRUE(shows_text(main, inside, L::white, menu[i], 1)) << menu[i];
  }
  const char* devices[3] = {"SPK", "ADL", "SBP"};
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(shows_text(main, L::device_button(r).inside(), L::white, devices[r], 1));
  const char* rows[9] = {"POSITION", "LENGTH", "PATTERN", "NUM PATT", "RESTART", "INSTRUM", "DEVICE", "VOICES", "SPEED"};
  for (int r = 0; r < 9; ++r)
    EXPECT_TRUE(shows_text(main, {0, 11 * r + 1, L::panel_value_x - 1, 9}, L::white, rows[r], 2)) << rows[r];
  // NAME, OCTAVE and STATUS are each sought between the strip's start and their field; OCTAVE's
  // area begins at x 252.
  EXPECT_TRUE(shows_text(main, {0, 100, L::name_field.x - 1, 7}, L::white, "NAME:", 2));
  EXPECT_TRUE(shows_text(main, {252, 100, L::octave_field.x - 253, 7}, L::white, "OCTAVE:", 2));
  EXPECT_TRUE(shows_text(main, {0, 110, L::status_line.x - 1, 7}, L::white, "STATUS:", 2));

  const Buffer& sheet = *pictures().sheet;
  EXPECT_TRUE(shows_text(sheet, L::fm_exit.inside(), L::white, "EXIT", 1));
  EXPECT_TRUE(shows_text(sheet, L::fm_switch.inside(), L::white, "ADLIB FM SYNTHETISER", 1));
  EXPECT_TRUE(shows_text(sheet, L::fm_test.inside(), L::white, "TEST", 1));
  const char* left[7] = {"OPERATOR:", "MULTIPLE:", "KSR:", "ENV TYPE:", "AMOD/VIBR:", "TOTAL LEV:", "SCAL LEV:"};
  const char* right[7] = {"DECAY RAT:", "ATTACK RT:", "RELEASE R:", "SUBSTAIN:", "CONNECT:", "FEEDBACK:", "WAVE SEL:"};
  for (int r = 0; r < 7; ++r) {
    const int y = L::fm_value_y(r);
    // Left labels run from x 1 to two pixels short of the left value, right labels from x 80 to
    // just before the right value.
    EXPECT_TRUE(shows_text(sheet, {1, y, L::fm_left_value_x - 2, 5}, L::white, left[r], 1)) << left[r];
    EXPECT_TRUE(shows_text(sheet, {80, y, L::fm_right_value_x - 81, 5}, L::white, right[r], 1)) << right[r];
  }
  // Files box and dialog buttons are moved onto the sheet before their labels are sought.
  EXPECT_TRUE(shows_text(sheet, files_sheet(L::files_ok).inside(), L::white, "OK", 1));
  EXPECT_TRUE(shows_text(sheet, files_sheet(L::files_cancel).inside(), L::white, "CANCEL", 1));
  EXPECT_TRUE(shows_text(sheet, dialog_sheet(L::dialog_ok).inside(), L::white, "OK", 1));
  EXPECT_TRUE(shows_text(sheet, dialog_sheet(L::dialog_cancel).inside(), L::white, "CANCEL", 1));
}

}  // namespace
}  // namespace nw
