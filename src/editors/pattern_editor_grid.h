#pragma once
#include <cstdint>

#include "editors/pattern_editor.h"
#include "screen/screen_layout.h"

namespace nw {

// The grid of the pattern editor inside the main screen's pattern area: a row-number column and
// eight track columns of 11 visible rows, 6 pixel lines each, the cursor row always on the sixth.
namespace pattern_grid {
inline constexpr int top_y = layout::grid_top, height = layout::grid_rows, row_height = layout::grid_row_pitch,
                     visible_rows = layout::grid_visible_rows;
inline constexpr int rows_above_cursor = 5;
inline constexpr int cursor_line_y = top_y + rows_above_cursor * row_height;  // 161
inline constexpr int bottom_line_y = top_y + (visible_rows - 1) * row_height;  // 191
inline constexpr int row_number_x = layout::row_number_column.x, row_number_w = layout::row_number_column.w;
inline constexpr int columns = layout::track_columns, column_w = layout::track_column(0).w;
inline constexpr int column_x(int c) { return layout::track_column(c).x; }
inline constexpr int field_x(int column, int field) { return column_x(column) + 4 * field; }
inline constexpr int mark_upper_y = cursor_line_y - 1, mark_lower_y = cursor_line_y + 5;  // 160, 166
inline constexpr uint8_t text_colour = layout::white, background = layout::field_purple;
static_assert(cursor_line_y == layout::cursor_line_y && mark_upper_y == layout::cursor_band_top &&
              mark_lower_y == layout::cursor_band_bottom);
// The cursor mark's four pixels, colours 5, 6, 6, 5 left to right, as one 4-byte value.
inline constexpr uint32_t cursor_mark = 0x05060605;
inline constexpr uint32_t no_cursor_mark = 0x02020202;
}  // namespace pattern_grid

// One cell at (x, y): note name and octave, instrument, effect and parameter.
void draw_cell(Program& program, uint16_t cell_offset, int x, int y);
// Row number and the visible cells of one pattern row at line y.
void draw_pattern_row(Program& program, const PatternCursor& cursor, int row, int y);

// The whole grid for the cursor: used on entry, after the view moves sideways and after the
// whole-track operations.
void redraw_grid(Program& program, const PatternCursor& cursor);
// The grid as a play screen shows the song going by: `row` of `pattern` on the cursor line, the
// first eight tracks, no cursor marks.
void draw_played_rows(Program& program, int pattern, int row);
// Only the cells of the cursor row (after an edit); the row number stays.
void redraw_cursor_row(Program& program, const PatternCursor& cursor);
// The picture moved one row down (cursor went up) or up (cursor went down) and the row that
// comes into view drawn; `cursor` already holds the new row.
void scroll_grid_up(Program& program, const PatternCursor& cursor);
void scroll_grid_down(Program& program, const PatternCursor& cursor);

// The two 4-pixel marks above and below the cursor's character, in the given 4-byte colours.
void draw_cursor_marks(Program& program, const PatternCursor& cursor, uint32_t colours);

}  // namespace nw
