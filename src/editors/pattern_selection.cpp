#include "editors/pattern_selection.h"

#include <algorithm>

#include "editors/pattern_editor_grid.h"
#include "platform/keyboard.h"
#include "program/program.h"
#include "screen/primitives.h"
#include "song/song_layout.h"

namespace nw {
namespace {

using namespace pattern_grid;

constexpr int last_row = rows_per_pattern - 1, page_rows = 16;
constexpr int cell_text_height = 5;

// Moves the cursor to another row; one row is the plain keys' scroll, further the grid is redrawn.
void move_to_row(Program& program, PatternCursor& c, int row) {
  row = std::clamp(row, 0, last_row);
  const int step = row - c.cursor_row;
  c.cursor_row = row;
  if (step == -1) scroll_grid_up(program, c);
  if (step == 1) scroll_grid_down(program, c);
  if (step < -1 || step > 1) redraw_grid(program, c);
}

// Moves the cursor to another track on the same character, the view following when the track is
// out of it.
void move_to_track(Program& program, PatternCursor& c, int track) {
  track = std::clamp(track, 0, program.song.tracks - 1);
  int first = c.first_track;
  if (track < first) first = track;
  if (track >= first + columns) first = track - columns + 1;
  c.cursor_column = track - first;
  if (first == c.first_track) return;
  c.first_track = first;
  redraw_grid(program, c);
}

void select_from_anchor(PatternCursor& c) {
  PatternSelection& s = c.selection;
  const int track = edited_track(c);
  s.cells = CellRect{std::min(s.anchor_row, c.cursor_row), std::abs(s.anchor_row - c.cursor_row) + 1,
                     std::min(s.anchor_track, track), std::abs(s.anchor_track - track) + 1};
}

// Ctrl+A: the cursor's track, or the whole pattern when that track is already what is selected.
void select_all(const Program& program, PatternCursor& c) {
  const CellRect track{0, rows_per_pattern, edited_track(c), 1};
  const CellRect& now = c.selection.cells;
  const bool track_selected = c.selection.active && now.first_row == 0 && now.rows == rows_per_pattern &&
                              now.first_track == track.first_track && now.tracks == 1;
  c.selection = PatternSelection{true, false, 0, 0,
                                 track_selected ? CellRect{0, rows_per_pattern, 0, program.song.tracks} : track};
}

}  // namespace

bool apply_selection_key(Program& program, PatternCursor& c, const std::string& key) {
  if (key.size() == 1 && key[0] == key::select_all) {
    select_all(program, c);
    return true;
  }
  if (key.size() != 2 || key[0] != '\0') return false;
  const int scan = static_cast<unsigned char>(key[1]);
  if (scan < key::shift_up || scan > key::shift_page_down) return false;
  // A selection made by Ctrl+A has no anchor: the Shift keys start a new one from the cursor.
  PatternSelection& s = c.selection;
  if (!s.active || !s.anchored) s = PatternSelection{true, true, c.cursor_row, edited_track(c), {}};
  switch (scan) {
    case key::shift_up: move_to_row(program, c, c.cursor_row - 1); break;
    case key::shift_down: move_to_row(program, c, c.cursor_row + 1); break;
    case key::shift_page_up: move_to_row(program, c, c.cursor_row - page_rows); break;
    case key::shift_page_down: move_to_row(program, c, c.cursor_row + page_rows); break;
    case key::shift_left: move_to_track(program, c, edited_track(c) - 1); break;
    case key::shift_right: move_to_track(program, c, edited_track(c) + 1); break;
    default: break;
  }
  select_from_anchor(c);
  return true;
}

CellRect chosen_cells(const PatternCursor& c) {
  if (c.selection.active) return c.selection.cells;
  return CellRect{c.cursor_row, 1, edited_track(c), 1};
}

void toggle_selection_highlight(Program& program, const PatternCursor& c) {
  if (!c.selection.active) return;
  const CellRect& s = c.selection.cells;
  // Only the rows and columns in view: the rows around the cursor line, the columns from first_track.
  const int first_row = std::max(s.first_row, c.cursor_row - rows_above_cursor);
  const int last_shown = std::min(s.first_row + s.rows - 1, c.cursor_row + rows_above_cursor);
  const int first_column = std::max(s.first_track - c.first_track, 0);
  const int last_column = std::min({s.first_track + s.tracks - 1 - c.first_track, columns - 1,
                                    program.song.tracks - 1 - c.first_track});
  for (int row = first_row; row <= last_shown; ++row)
    for (int column = first_column; column <= last_column; ++column)
      xor_screen_rect(program.screen(), column_x(column), cursor_line_y + (row - c.cursor_row) * row_height,
                      column_w, cell_text_height, layout::highlight_xor);
}

}  // namespace nw
