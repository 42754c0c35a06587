#include <array>
#include <string>

#include "picgen/pictures.h"
#include "version.h"

namespace picgen {
namespace L = nw::layout;
namespace {

constexpr std::array<const char*, L::panel_rows> panel_labels = {
    "POSITION", "LENGTH", "PATTERN", "NUM PATT", "RESTART", "INSTRUM", "DEVICE", "VOICES", "SPEED"};
constexpr std::array<const char*, L::device_buttons> device_labels = {"SPK", "ADL", "SBP"};
constexpr std::array<const char*, L::menu_columns * L::menu_rows> menu_labels = {
    "PLAY", "PATTERN",  "CONFIG",   "ABOUT",    "QUIT",       //
    "EDIT", "INSTRUMEN", "LOAD NWT", "SAVE NWT", "LOAD TRAC",  //
    "SAVE TRAC", "LOAD MOD", "SAVE MOD", "", ""};

void paint_panel(Canvas& c) {
  // The values sit in a raised panel whose bottom edge is the last row's lower border.
  raised_panel(c, {0, 0, 104, 11 * L::panel_rows});
  for (int r = 0; r < L::panel_rows; ++r) {
    const int y = L::panel_row_pitch * r;
    shadowed_text(c, panel_labels[r], 3, y + 3, colour::white, colour::dark_purple, 2);
    sunken_field(c, L::panel_value_box(r));
    arrow_button(c, L::panel_arrow(0, r).inside(), Arrow::up);
    arrow_button(c, L::panel_arrow(1, r).inside(), Arrow::down);
    if (r > 0) hline(c, 1, 72, y, colour::dark_purple);  // a faint rule between the rows
  }
}

void paint_buttons(Canvas& c) {
  for (int r = 0; r < L::device_buttons; ++r) button(c, L::device_highlight(r), device_labels[r]);
  for (int row = 0; row < L::menu_rows; ++row)
    for (int col = 0; col < L::menu_columns; ++col)
      button(c, L::menu_highlight(col, row), menu_labels[L::menu_columns * row + col]);
}

void paint_logo(Canvas& c) {
  const Rect box{105, 33, 214, 66};
  framed_panel(c, box);
  const uint8_t ice[3] = {colour::cyan, colour::cyan + 1, colour::cyan + 2};
  const std::string_view title = "NOTEWRIGHT";
  const int w = logo_width(title, 5);
  logo_text(c, title, box.x + (box.w - w) / 2 - 1, 36, 5, 3, ice);
  centred_text(c, "SPEAKER * ADLIB * SOUND BLASTER PRO", {box.x, 53, box.w, 5}, colour::grey);

  // The meter bars: bar g is a column of its own sixteen palette entries, step 0 at the bottom
  // and step 15 at the top, so that shifting the entries down drains the bar from the top.
  const Rect m = L::meter_area;
  for (int g = 1; g <= L::meter_bars; ++g) {
    const int x = m.x + 15 * (g - 1);
    for (int y = m.y; y <= m.bottom(); ++y) {
      const int step = (m.bottom() - y) * 16 / m.h;
      hline(c, x, x + 11, y, static_cast<uint8_t>(L::meter_first_entry(g) + step));
    }
  }
}

void paint_lines(Canvas& c) {
  // Row 9 (NAME, OCTAVE) and the STATUS line share one raised strip.
  raised_panel(c, {0, 99, 320, 20});
  shadowed_text(c, "NAME:", 3, L::name_field.y, colour::white, colour::dark_purple, 2);
  sunken_field(c, L::name_field);
  shadowed_text(c, "OCTAVE:", 255, L::octave_field.y, colour::white, colour::dark_purple, 2);
  sunken_field(c, L::octave_field);
  shadowed_text(c, "STATUS:", 3, L::status_line.y, colour::white, colour::dark_purple, 2);
  sunken_field(c, L::status_line);
}

void paint_pattern_area(Canvas& c) {
  framed_panel(c, {0, L::pattern_area_top, 320, 81});

  // The column titles, one colour each, as a legend of what a row and a cell show.
  struct Title {
    const char* text;
    uint8_t colour;
  };
  constexpr std::array<Title, 6> titles = {{{"POSITION", colour::bright_yellow},
                                            {"KEY", colour::cyan + 2},
                                            {"OCTAVE", colour::sea_green + 2},
                                            {"INSTRUMENT", colour::orange + 2},
                                            {"EFFECT", colour::pink + 2},
                                            {"PARAMETER", colour::magenta + 2}}};
  int used = 0;
  for (const Title& t : titles) used += text_width(t.text);
  const int left = 4, right = 298;
  const int gap = (right - left - used) / static_cast<int>(titles.size() - 1);
  int x = left;
  for (const Title& t : titles) {
    shadowed_text(c, t.text, x, 123, t.colour, colour::black);
    x += text_width(t.text) + gap;
  }

  // The grid: rows and cells on purple between grooves; the cursor line's grooves are filled in.
  hline(c, 2, 317, L::grid_top - 1, colour::dark_purple);
  hline(c, 2, 317, L::grid_top + L::grid_rows, colour::light_purple);
  for (int col = 0; col <= L::track_columns; ++col) {
    const Rect b = L::column_border(col);
    vline(c, b.x, b.y, b.bottom(), colour::dark_purple);
    vline(c, b.x + 2, b.y, b.bottom(), colour::light_purple);
    fill(c, {b.x, L::cursor_band_top, 3, L::cursor_band_bottom - L::cursor_band_top + 1}, colour::red);
  }
  fill(c, L::row_number_column, colour::purple);
  for (int col = 0; col < L::track_columns; ++col) fill(c, L::track_column(col), colour::purple);
  // Pointers at both ends of the cursor line.
  text(c, "\x10", 1, L::cursor_line_y, colour::bright_red);
  text(c, "\x11", 304, L::cursor_line_y, colour::bright_red);

  // The credit runs up the right edge.
  const std::string credit = std::string("NOTEWRIGHT ") + nw::program_version;
  vertical_text(c, credit, 310, L::grid_top + L::grid_rows - 1, colour::dark_grey);
}

}  // namespace

void paint_main_screen(Canvas& c) {
  fill(c, {0, 0, 320, 200}, colour::purple);
  paint_panel(c);
  paint_buttons(c);
  paint_logo(c);
  paint_lines(c);
  paint_pattern_area(c);
}

}  // namespace picgen
