#include <gtest/gtest.h>

#include "editors/pattern_editor_fixture.h"
#include "shell/menu_commands.h"

namespace nw::test {
namespace {

using namespace pattern_grid;

const char* const hex_digits = "0123456789ABCDEF";
std::string hex2(int v) { return std::string{hex_digits[(v >> 4) & 15], hex_digits[v & 15]}; }
std::string decimal2(int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

// The cell as the grid must show it: note and octave, instrument (high digit blank below 16),
// effect, parameter.
std::string shown(const Cell& c) {
  static const char* names[] = {"--", "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  std::string s = c[0] == 0 ? "---" : std::string(names[c[0] & 15]) + hex_digits[c[0] >> 4];
  s += c[1] > 15 ? hex2(c[1]) : std::string{' ', hex_digits[c[1]]};
  s += hex_digits[c[2] & 15];
  return s + hex2(c[3]);
}

// True when every pixel of the grid's strips (row numbers and the eight track columns) on lines
// [y0, y1] has the background colour.
bool grid_lines_empty(const uint8_t* f, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = row_number_x; x < row_number_x + row_number_w; ++x)
      if (f[y * 320 + x] != background) return false;
    for (int c = 0; c < columns; ++c)
      for (int x = column_x(c); x < column_x(c) + column_w; ++x)
        if (f[y * 320 + x] != background) return false;
  }
  return true;
}

TEST_F(PatternEditorTest, EntryShowsRowsZeroToFiveBelowAnEmptyUpperHalf) {
  start(2, 4);
  choose_pattern(1);
  fill_pattern(1);
  edit({});
  EXPECT_TRUE(grid_lines_empty(frame(), top_y, cursor_line_y - 1));
  for (int row = 0; row <= 5; ++row) {
    const int y = cursor_line_y + 6 * row;
    EXPECT_EQ(row_number(y), decimal2(row)) << row;
    for (int t = 0; t < 4; ++t) EXPECT_EQ(column_text(t, y), shown(cell(1, row, t))) << row << " " << t;
    // Columns without a track are cleared, never drawn.
    for (int c = 4; c < columns; ++c) EXPECT_EQ(column_text(c, y), "        ");
  }
  // Only the strips are drawn: the frame of the pattern area stays as the picture has it.
  for (int y = top_y; y < top_y + height; ++y)
    for (int x : {0, 1, 2, 3, 12, 13, 14, 15, 48, 49, 50, 51, 300, 316, 319})
      if (!(x == 319 && y == 199)) ASSERT_EQ(machine.pixel(x, y), program.main_screen_picture().at(320 * y + x));
}

TEST_F(PatternEditorTest, RowSixtyThreeShowsRowsFiftyEightToSixtyThreeAboveAnEmptyLowerHalf) {
  start(3, 9);  // 18 tracks: the columns show tracks 0..7
  fill_pattern(0);
  edit(repeat(down(), 63));
  for (int row = 58; row <= 63; ++row) {
    const int y = top_y + 6 * (row - 58);
    EXPECT_EQ(row_number(y), decimal2(row)) << row;
    for (int c = 0; c < columns; ++c) EXPECT_EQ(column_text(c, y), shown(cell(0, row, c))) << row << " " << c;
  }
  EXPECT_TRUE(grid_lines_empty(frame(), cursor_line_y + 6, top_y + height - 1));
}

TEST_F(PatternEditorTest, UpAtRowZeroAndDownAtRowSixtyThreeChangeNoPixel) {
  start(2, 8);
  fill_pattern(0);
  edit(repeat(up(), 3));
  EXPECT_TRUE(seen[0] == seen[1] && seen[1] == seen[2] && seen[2] == seen[3]);
  edit(repeat(down(), 63) + repeat(down(), 3));
  EXPECT_TRUE(seen[63] == seen[64] && seen[64] == seen[65] && seen[65] == seen[66]);
}

// Moving the grid one row at a time must leave exactly the picture that drawing it anew gives, at
// every step down and up again, in a song whose view is not at track 0 and whose cursor is not on
// the first character.
TEST_F(PatternEditorTest, RowScrollMatchesAFullRedrawAtEveryStep) {
  start(3, 9);
  choose_pattern(2);
  fill_pattern(2);
  const Keys sideways = repeat(right(), 67);  // view from track 1, column 7, field 3
  edit(sideways + repeat(down(), 63) + repeat(up(), 63));

  HeadlessMachine other;
  Program reference{other.machine()};
  reference.song = program.song;
  reference.session = program.session;
  PatternCursor cursor{0, 3, 7, 1};
  for (size_t step = sideways.size(); step < seen.size(); ++step) {
    const int moves = static_cast<int>(step - sideways.size());
    cursor.cursor_row = moves <= 63 ? moves : 126 - moves;
    // The full redraw paints every pixel of the grid's strips; outside them nothing changes.
    std::copy(seen[step].begin(), seen[step].end(), other.frame_buffer());
    redraw_grid(reference, cursor);
    draw_cursor_marks(reference, cursor, cursor_mark);
    ASSERT_TRUE(std::equal(seen[step].begin(), seen[step].end(), other.frame())) << "row " << cursor.cursor_row;
  }
}

// Where the cursor marks stand after a walk sideways, and which track column 0 shows.
struct SidewaysCase {
  int device, voices;
  Keys keys;
  int column, field, first_track;
};

TEST_F(PatternEditorTest, LeftAndRightStopAtTheEndsAndMoveTheView) {
  const std::vector<SidewaysCase> cases = {
      {2, 8, {left()}, 0, 0, 0},  // first character of track 0
      {2, 8, repeat(left(), 5), 0, 0, 0},
      {2, 4, repeat(right(), 31), 3, 7, 0},  // last character of the last track
      {2, 4, repeat(right(), 40), 3, 7, 0},
      {2, 8, repeat(right(), 63), 7, 7, 0},
      {2, 8, repeat(right(), 70), 7, 7, 0},
      {1, 1, repeat(right(), 9), 0, 7, 0},  // a speaker song's single track
      {3, 9, repeat(right(), 64), 7, 0, 1},  // the view moves; the cursor on the first character
      {3, 9, repeat(right(), 66), 7, 2, 1},
      {3, 9, repeat(right(), 63 + 8 * 10), 7, 7, 10},      // the last of 18 tracks
      {3, 9, repeat(right(), 63 + 8 * 10 + 9), 7, 7, 10},  // the view stays at tracks - 8
      {3, 9, repeat(right(), 64) + repeat(left(), 57), 0, 7, 0},  // back past column 0: the view moves left
      {3, 9, repeat(right(), 64) + repeat(left(), 70), 0, 0, 0},
      {2, 5, repeat(right(), 64) + repeat(left(), 40), 0, 0, 0},
  };
  for (const SidewaysCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "device " << c.device << ", " << c.voices << " voices, " << c.keys.size()
                                      << " keys");
    start(c.device, c.voices);
    // Row 0 of each track carries the track's number as its parameter.
    for (int track = 0; track < tracks(); ++track) set_cell(0, 0, track, Cell{0, 0, 0, static_cast<uint8_t>(track)});
    edit(c.keys);
    EXPECT_EQ(cursor_mark_x(seen.back()), field_x(c.column, c.field));
    EXPECT_EQ(read_text(frame(), column_x(0) + 24, cursor_line_y, 2, text_colour), hex2(c.first_track));
  }
}

TEST_F(PatternEditorTest, CursorMarksAreDrawnBeforeEachKeyAndErasedAfterEscape) {
  start(2, 4);
  edit({right(), right(), down()});
  EXPECT_EQ(cursor_mark_x(seen[0]), field_x(0, 0));
  EXPECT_EQ(cursor_mark_x(seen[1]), field_x(0, 1));
  EXPECT_EQ(cursor_mark_x(seen[2]), field_x(0, 2));
  EXPECT_EQ(cursor_mark_x(seen[3]), field_x(0, 2));
  // Back on the main screen the marks are gone and the grid stays.
  EXPECT_EQ(cursor_mark_x(frame_copy()), -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(machine.pixel(field_x(0, 2) + i, mark_upper_y), background);
    EXPECT_EQ(machine.pixel(field_x(0, 2) + i, mark_lower_y), background);
  }
  EXPECT_EQ(row_number(cursor_line_y), "01");
  // Entering again starts at row 0, character 0, track 0.
  edit({});
  EXPECT_EQ(cursor_mark_x(seen[0]), field_x(0, 0));
  EXPECT_EQ(row_number(cursor_line_y), "00");
}

TEST_F(PatternEditorTest, EOpensTheEditorOnlyWhileASongIsOpen) {
  // No song: E only flashes the button and the keys meant for the editor go to the main screen.
  machine.type("E");
  machine.press(down());
  machine.press(escape());
  run();
  EXPECT_TRUE(machine.script_done());
  for (int y = top_y; y < top_y + height; ++y)
    for (int x = 0; x < 319; ++x) ASSERT_EQ(machine.pixel(x, y), program.main_screen_picture().at(320 * y + x));

  start(2, 4);
  click_menu(slot_edit);  // the EDIT button, as E
  machine.press(escape());
  run();
  EXPECT_EQ(row_number(cursor_line_y), "00");
}

TEST_F(PatternEditorTest, ASongWithoutTracksDoesNotOpenTheEditor) {
  HeadlessMachine bare;
  Program p{bare.machine()};
  p.song.active_device = 2;  // what a failed module load can leave: a song of 0 tracks
  set_song_value(p.song, SongValue::tracks, 0);
  bare.press(escape());
  perform_menu_command(p, slot_edit);
  EXPECT_FALSE(bare.script_done());
  EXPECT_EQ(bare.pixel(row_number_x, cursor_line_y), 0);
}

}  // namespace
}  // namespace nw::test
