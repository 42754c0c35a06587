#include "editors/pattern_editor_grid.h"

#include <algorithm>
#include <array>
#include <string>

#include "playback/note_tables.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "files/error_report.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

using namespace pattern_grid;

constexpr int last_row = rows_per_pattern - 1;

char hex_digit(int value) { return "0123456789ABCDEF"[value & 15]; }

void text(Program& program, const std::string& s, int x, int y) {
  draw_text(program.screen(), s, x, y, text_colour, 1);
}

// Note name and octave as one string: "---" for no note. note_names has no entry for semitones
// 13..15, which only a loaded file can hold; such a cell is reported as an index error and shows
// "?" where its name would be.
std::string note_text(Program& program, uint8_t note) {
  if (note == 0) return "---";
  const int semitone = note & 15;
  std::string name;
  if (semitone < static_cast<int>(note_names.size())) {
    name = note_names[semitone];
  } else {
    error_report(program.status_message, error::index_out_of_range);
    name = "? ";
  }
  return name + hex_digit(note >> 4);
}

// The nine strips a vertical scroll moves: the row numbers and the eight track columns.
template <typename Op>
void for_each_strip(Op op) {
  op(row_number_x, row_number_w);
  for (int c = 0; c < columns; ++c) op(column_x(c), column_w);
}

// Moves the strip's lines [from_y, from_y + 60) to start at to_y through a 32 x 60 buffer and
// clears the 6 lines left behind.
void shift_strips(Program& program, int from_y, int to_y, int cleared_y) {
  constexpr int moved_lines = height - row_height;
  std::array<uint8_t, column_w * moved_lines> strip{};
  uint8_t* screen = program.screen();
  for_each_strip([&](int x, int w) {
    save_rect(screen, screen_offset(x, from_y), strip.data(), 0, w, moved_lines, 320);
    fill_screen_rect(screen, x, cleared_y, w, row_height, background);
    restore_rect(strip.data(), 0, screen, screen_offset(x, to_y), w, moved_lines, 320);
  });
}

// Which pattern the grid shows and from which track: the editor's is the current pattern at its
// cursor, a play screen's the pattern being played.
struct GridView {
  int pattern = 0;
  int first_track = 0;
};

GridView editor_view(const Program& program, const PatternCursor& cursor) {
  return GridView{program.session.current_pattern, cursor.first_track};
}

void draw_row_cells(Program& program, const GridView& view, int row, int y) {
  const int shown = std::min(program.song.tracks, columns);
  for (int c = 0; c < shown; ++c)
    draw_cell(program, cell_offset(program.song.tracks, view.pattern, row, view.first_track + c), column_x(c), y);
}

void draw_row(Program& program, const GridView& view, int row, int y) {
  text(program, zero_padded(row, 2), row_number_x, y);
  draw_row_cells(program, view, row, y);
}

// The whole grid with `centre_row` on the cursor line.
void draw_grid(Program& program, const GridView& view, int centre_row) {
  uint8_t* screen = program.screen();
  for_each_strip([&](int x, int w) { fill_screen_rect(screen, x, top_y, w, height, background); });
  // Lines above row 0 and below row 63 stay empty.
  const int first = std::max(centre_row - rows_above_cursor, 0);
  const int last = std::min(centre_row + rows_above_cursor, last_row);
  for (int row = first; row <= last; ++row) draw_row(program, view, row, cursor_line_y + (row - centre_row) * row_height);
}

}  // namespace

void draw_cell(Program& program, uint16_t offset, int x, int y) {
  const Buffer& store = program.pattern_store();
  const uint8_t note = store.at(offset);
  const uint8_t instrument = store.at(static_cast<uint16_t>(offset + cell_instrument));
  const uint8_t effect = store.at(static_cast<uint16_t>(offset + cell_effect));
  const uint8_t parameter = store.at(static_cast<uint16_t>(offset + cell_parameter));
  text(program, note_text(program, note), x, y);
  // An instrument below 16 leaves its high digit blank.
  if (instrument > 15)
    text(program, std::string{hex_digit(instrument >> 4), hex_digit(instrument)}, x + 12, y);
  else
    text(program, std::string(1, hex_digit(instrument)), x + 16, y);
  text(program, std::string(1, hex_digit(effect)), x + 20, y);
  text(program, std::string{hex_digit(parameter >> 4), hex_digit(parameter)}, x + 24, y);
}

void draw_pattern_row(Program& program, const PatternCursor& cursor, int row, int y) {
  draw_row(program, editor_view(program, cursor), row, y);
}

void redraw_grid(Program& program, const PatternCursor& cursor) {
  draw_grid(program, editor_view(program, cursor), cursor.cursor_row);
}

void draw_played_rows(Program& program, int pattern, int row) { draw_grid(program, GridView{pattern, 0}, row); }

void redraw_cursor_row(Program& program, const PatternCursor& cursor) {
  for (int c = 0; c < columns; ++c)
    fill_screen_rect(program.screen(), column_x(c), cursor_line_y, column_w, row_height, background);
  draw_row_cells(program, editor_view(program, cursor), cursor.cursor_row, cursor_line_y);
}

void scroll_grid_up(Program& program, const PatternCursor& cursor) {
  shift_strips(program, top_y, top_y + row_height, top_y);
  const int entering = cursor.cursor_row - rows_above_cursor;
  if (entering >= 0) draw_pattern_row(program, cursor, entering, top_y);
}

void scroll_grid_down(Program& program, const PatternCursor& cursor) {
  shift_strips(program, top_y + row_height, top_y, bottom_line_y);
  const int entering = cursor.cursor_row + rows_above_cursor;
  if (entering <= last_row) draw_pattern_row(program, cursor, entering, bottom_line_y);
}

void draw_cursor_marks(Program& program, const PatternCursor& cursor, uint32_t colours) {
  const int x = field_x(cursor.cursor_column, cursor.cursor_field);
  fill_block(program.screen(), screen_offset(x, mark_lower_y), colours, 1, 4);
  fill_block(program.screen(), screen_offset(x, mark_upper_y), colours, 1, 4);
}

}  // namespace nw
