#include <gtest/gtest.h>

#include "editors/pattern_editor_fixture.h"
#include "screen/primitives.h"
#include "shell/menu_commands.h"

namespace nw::test {
namespace {

using namespace pattern_grid;

// True when every pixel of the grid area's strips (row numbers and the eight track columns) on
// lines [y0, y1] has the background colour.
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

std::string zero_padded_row(int row) { return std::string{static_cast<char>('0' + row / 10), static_cast<char>('0' + row % 10)}; }

std::string hex2(int v) { return std::string{"0123456789ABCDEF"[(v >> 4) & 15], "0123456789ABCDEF"[v & 15]}; }

// The cell of pattern p, row r, track t as the grid must show it.
std::string shown(const Cell& c) {
  static const char* names[] = {"--", "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  const char* hex = "0123456789ABCDEF";
  std::string s = c[0] == 0 ? "---" : std::string(names[c[0] & 15]) + hex[c[0] >> 4];
  s += c[1] > 15 ? std::string{hex[c[1] >> 4], hex[c[1] & 15]} : std::string{' ', hex[c[1]]};
  s += hex[c[2] & 15];
  s += std::string{hex[c[3] >> 4], hex[c[3] & 15]};
  return s;
}

TEST_F(PatternEditorTest, EntryShowsRowsZeroToFiveBelowAnEmptyUpperHalf) {
  open_song(2, 4);
  program.song.current_pattern = 1;
  fill_pattern(1);
  fill_screen_rect(machine.frame_buffer(), 0, 120, 320, 80, 7);  // whatever was there before
  edit({});
  EXPECT_TRUE(grid_lines_empty(frame(), top_y, cursor_line_y - 1));
  for (int row = 0; row <= 5; ++row) {
    const int y = cursor_line_y + 6 * row;
    EXPECT_EQ(row_number(y), zero_padded_row(row)) << row;
    for (int t = 0; t < 4; ++t) EXPECT_EQ(column_text(t, y), shown(cell(1, row, t))) << row << " " << t;
    // Columns without a track are cleared, never drawn.
    for (int c = 4; c < columns; ++c) EXPECT_EQ(column_text(c, y), "        ");
  }
  // Only the strips are touched: the frame lines between them keep what the picture had there.
  EXPECT_EQ(machine.pixel(13, 150), 7);
  EXPECT_EQ(machine.pixel(50, 150), 7);
  EXPECT_EQ(machine.pixel(10, 130), 7);
}

TEST_F(PatternEditorTest, RowSixtyThreeShowsRowsFiftyEightToSixtyThreeAboveAnEmptyLowerHalf) {
  open_song(3, 9);  // 18 tracks: columns show tracks 0..7
  fill_pattern(0);
  edit(repeat(down(), 63));
  for (int row = 58; row <= 63; ++row) {
    const int y = top_y + 6 * (row - 58);
    EXPECT_EQ(row_number(y), zero_padded_row(row)) << row;
    for (int c = 0; c < columns; ++c) EXPECT_EQ(column_text(c, y), shown(cell(0, row, c))) << row << " " << c;
  }
  EXPECT_TRUE(grid_lines_empty(frame(), cursor_line_y + 6, top_y + height - 1));
}

TEST_F(PatternEditorTest, UpAtRowZeroAndDownAtRowSixtyThreeChangeNoPixel) {
  open_song(2, 8);
  fill_pattern(0);
  edit({});
  const Frame at_top = frame_copy();
  edit(repeat(up(), 3));
  EXPECT_TRUE(frame_copy() == at_top);
  edit(repeat(down(), 63));
  const Frame at_bottom = frame_copy();
  edit(repeat(down(), 66));
  EXPECT_TRUE(frame_copy() == at_bottom);
  // The picture the user saw before each ignored key is the same too, cursor marks included.
  tap.seen.clear();
  edit(repeat(down(), 63) + repeat(down(), 2));
  ASSERT_EQ(tap.seen.size(), 66u);
  EXPECT_TRUE(tap.seen[63] == tap.seen[64]);
  EXPECT_TRUE(tap.seen[64] == tap.seen[65]);
}

// Moving the grid by one row at a time must give exactly the picture that drawing it anew gives,
// at every step down and up again, in a song whose view is not at track 0.
TEST_F(PatternEditorTest, RowScrollMatchesAFullRedrawAtEveryStep) {
  open_song(3, 9);
  program.song.current_pattern = 2;
  fill_pattern(2);
  const std::vector<std::string> sideways = repeat(right(), 67);  // view from track 1, column 7, field 3
  edit(sideways + repeat(down(), 63) + repeat(up(), 63));
  const std::vector<Frame> seen = tap.seen;
  ASSERT_EQ(seen.size(), 67u + 126u + 1u);

  HeadlessMachine other;
  Program reference{other.machine()};
  reference.song = program.song;
  reference.buffers->pattern_store = program.pattern_store();
  PatternCursor cursor{0, 3, 7, 1};
  for (size_t step = 67; step < seen.size(); ++step) {
    const size_t moves = step - 67;
    cursor.cursor_row = moves <= 63 ? static_cast<int>(moves) : static_cast<int>(126 - moves);
    fill_screen_rect(other.frame_buffer(), 0, 0, 320, 200, 0);
    redraw_grid(reference, cursor);
    draw_cursor_marks(reference, cursor, cursor_mark);
    ASSERT_TRUE(std::equal(seen[step].begin(), seen[step].end(), other.frame())) << "row " << cursor.cursor_row;
  }
}

// Where the cursor marks stand after a walk sideways, and which track column 0 shows.
struct SidewaysCase {
  int voices, device;
  std::vector<std::string> keys;
  int column, field, first_track;
};

TEST_F(PatternEditorTest, LeftAndRightStopAtTheEndsAndMoveTheView) {
  const std::vector<SidewaysCase> cases = {
      {8, 2, {left()}, 0, 0, 0},                              // first field of track 0
      {8, 2, repeat(left(), 5), 0, 0, 0},
      {4, 2, repeat(right(), 31), 3, 7, 0},                   // last field of the last track
      {4, 2, repeat(right(), 40), 3, 7, 0},
      {8, 2, repeat(right(), 63), 7, 7, 0},
      {8, 2, repeat(right(), 70), 7, 7, 0},
      {1, 1, repeat(right(), 9), 0, 7, 0},                    // a speaker song's single track
      {9, 3, repeat(right(), 64), 7, 0, 1},                   // the view moves, field 0
      {9, 3, repeat(right(), 66), 7, 2, 1},
      {9, 3, repeat(right(), 63 + 8 * 10), 7, 7, 10},         // last track of 18
      {9, 3, repeat(right(), 63 + 8 * 10 + 9), 7, 7, 10},     // the view stays at tracks - 8
      {9, 3, repeat(right(), 64) + repeat(left(), 57), 0, 7, 0},  // back past column 0: view left
      {9, 3, repeat(right(), 64) + repeat(left(), 70), 0, 0, 0},
      {5, 2, repeat(right(), 64) + repeat(left(), 40), 0, 0, 0},
  };
  for (const SidewaysCase& c : cases) {
    HeadlessMachine m;
    KeyTap t(m);
    Program p{Machine{m, t, m, m.engine(), m.files()}};
    p.song.device_choice = c.device - 1;
    p.song.voices = c.voices;
    start_song(p.song, c.device);
    // Row 0 of each track carries the track's number as its parameter.
    for (int track = 0; track < p.song.tracks; ++track)
      p.pattern_store().at(static_cast<uint16_t>(cell_offset(p.song.tracks, 0, 0, track) + 3)) =
          static_cast<uint8_t>(track);
    for (const std::string& k : c.keys) m.press(k);
    m.press(escape());
    edit_pattern(p);
    SCOPED_TRACE(::testing::Message() << c.voices << " voices, " << c.keys.size() << " keys");
    EXPECT_EQ(cursor_mark_x(t.seen.back()), field_x(c.column, c.field));
    EXPECT_EQ(read_text(m.frame(), column_x(0) + 24, cursor_line_y, 2, text_colour),
              hex2(c.first_track));
  }
}

TEST_F(PatternEditorTest, CursorMarksAreDrawnBeforeEachKeyAndErasedAfter) {
  open_song(2, 4);
  edit({right(), right(), down()});
  ASSERT_EQ(tap.seen.size(), 4u);
  EXPECT_EQ(cursor_mark_x(tap.seen[0]), field_x(0, 0));
  EXPECT_EQ(cursor_mark_x(tap.seen[1]), field_x(0, 1));
  EXPECT_EQ(cursor_mark_x(tap.seen[2]), field_x(0, 2));
  EXPECT_EQ(cursor_mark_x(tap.seen[3]), field_x(0, 2));
  // After Escape the marks are gone and the grid stays.
  const Frame after{frame_copy()};
  EXPECT_EQ(cursor_mark_x(after), -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(machine.pixel(field_x(0, 2) + i, mark_upper_y), background);
    EXPECT_EQ(machine.pixel(field_x(0, 2) + i, mark_lower_y), background);
  }
  EXPECT_EQ(row_number(cursor_line_y), "01");
}

TEST_F(PatternEditorTest, EditCommandOpensTheEditorOnlyOnASongWithTracks) {
  machine.press(escape());
  perform_menu_command(program, slot_edit);  // no song
  EXPECT_FALSE(machine.script_done());
  EXPECT_EQ(machine.pixel(row_number_x, cursor_line_y), 0);

  program.song.active_device = 2;  // what a failed module load can leave: a song of 0 tracks
  set_tracks(program.song, 0);
  perform_menu_command(program, slot_edit);
  EXPECT_FALSE(machine.script_done());

  open_song(2, 4);
  perform_menu_command(program, slot_edit);
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(row_number(cursor_line_y), "00");
}

}  // namespace
}  // namespace nw::test
