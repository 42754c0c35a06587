// The pattern editor's block keys through the whole tracker: selections as drawn on the screen,
// copy, cut and paste between patterns and songs, and transposition, each undone and redone.
#include <gtest/gtest.h>

#include "editors/pattern_editor_fixture.h"
#include "screen/screen_layout.h"

namespace nw::test {
namespace {

using namespace pattern_grid;

std::string ctrl(char key) { return std::string(1, key); }
std::string ext(unsigned char scan) { return key::extended(scan); }
const std::string copy = ctrl(key::copy), cut = ctrl(key::cut), paste = ctrl(key::paste),
                  select_all = ctrl(key::select_all), undo = ctrl(key::undo), redo = ctrl(key::redo);
const std::string shift_up = ext(key::shift_up), shift_down = ext(key::shift_down),
                  shift_right = ext(key::shift_right), shift_left = ext(key::shift_left),
                  shift_page_down = ext(key::shift_page_down);

std::string status_of(const Frame& f) {
  return read_trimmed(f.data(), main_screen::status_x, main_screen::status_y, 65, 12);
}

struct PatternBlocks : PatternEditorTest {
  // The cells of a rectangle of a pattern, row after row.
  std::vector<Cell> cells(int pattern, int first_row, int rows, int first_track, int tracks_across) {
    std::vector<Cell> out;
    for (int r = first_row; r < first_row + rows; ++r)
      for (int t = first_track; t < first_track + tracks_across; ++t) out.push_back(cell(pattern, r, t));
    return out;
  }
  std::vector<Cell> pattern_cells(int pattern) { return cells(pattern, 0, rows_per_pattern, 0, tracks()); }
  std::string last_status() const { return status_of(seen.back()); }
  // Undo from the editor takes the pattern back to `before`, redo forward to what it is now.
  // Returns what the STATUS line said on the undo.
  std::string expect_undone_and_redone(int pattern, const std::vector<Cell>& before, const std::string& what) {
    const std::vector<Cell> after = pattern_cells(pattern);
    edit({undo});
    EXPECT_EQ(pattern_cells(pattern), before) << what;
    const std::string said = last_status();
    edit({redo});
    EXPECT_EQ(pattern_cells(pattern), after) << what;
    return said;
  }
};

// Keys that take the cursor from row 0, track 0 to a row and a track, on the track's first character.
Keys go_to(int row, int track) { return repeat(down(), row) + repeat(right(), 8 * track); }
// Keys that select `rows` x `tracks` cells from the cursor on.
Keys select(int rows, int tracks_across) {
  return repeat(shift_down, rows - 1) + repeat(shift_right, tracks_across - 1);
}

TEST_F(PatternBlocks, TwoTracksOfSixteenRowsGoToAnotherPatternAndToASongOfOtherTracks) {
  start(2, 4);
  fill_pattern(0);
  const std::vector<Cell> block = cells(0, 2, 16, 1, 2);
  edit(go_to(2, 1) + select(16, 2) + Keys{copy});
  EXPECT_EQ(last_status(), "COPIED 16 ROWS X 2 TRACKS");

  choose_pattern(1);
  const std::vector<Cell> empty = pattern_cells(1);
  edit(go_to(10, 2) + Keys{paste});
  EXPECT_EQ(last_status(), "PASTED 16 ROWS X 2 TRACKS");
  EXPECT_EQ(cells(1, 10, 16, 2, 2), block);
  EXPECT_EQ(cells(1, 9, 1, 0, 4), cells(1, 26, 1, 0, 4));  // the rows around stay empty
  EXPECT_EQ(cells(1, 10, 16, 0, 2), std::vector<Cell>(32, Cell{}));
  expect_undone_and_redone(1, empty, "paste");

  // The clipboard outlives the song: a Sound Blaster song of 12 tracks takes it at track 9.
  start(3, 6);
  ASSERT_EQ(tracks(), 12);
  const std::vector<Cell> fresh = pattern_cells(0);
  edit(go_to(40, 9) + Keys{paste});
  EXPECT_EQ(last_status(), "PASTED 16 ROWS X 2 TRACKS");
  EXPECT_EQ(cells(0, 40, 16, 9, 2), block);
  EXPECT_EQ(cells(0, 40, 16, 8, 1), std::vector<Cell>(16, Cell{}));
  EXPECT_EQ(cells(0, 40, 16, 11, 1), std::vector<Cell>(16, Cell{}));
  expect_undone_and_redone(0, fresh, "paste into the other song");
}

TEST_F(PatternBlocks, CutEmptiesTheCellsAndUndoBringsThemBack) {
  start(2, 4);
  fill_pattern(0);
  const std::vector<Cell> before = pattern_cells(0);
  edit(go_to(22, 3) + repeat(shift_up, 2) + Keys{shift_left, cut});
  EXPECT_EQ(last_status(), "CUT 3 ROWS X 2 TRACKS");
  EXPECT_EQ(cells(0, 20, 3, 2, 2), std::vector<Cell>(6, Cell{}));
  EXPECT_EQ(cells(0, 19, 1, 0, 4), std::vector<Cell>(before.begin() + 19 * 4, before.begin() + 20 * 4));
  EXPECT_EQ(column_text(2, cursor_line_y), "--- 0000");
  EXPECT_EQ(expect_undone_and_redone(0, before, "cut"), "UNDO: CUT PAT 000 ROW 20 TRK 03");
  // What was cut is in the clipboard: pasted back where it was, the pattern is whole again.
  edit(go_to(20, 2) + Keys{paste});
  EXPECT_EQ(pattern_cells(0), before);
}

TEST_F(PatternBlocks, APasteIsCutAtRowSixtyThreeAndTheLastTrack) {
  start(2, 4);
  fill_pattern(0);
  const std::vector<Cell> block = cells(0, 0, 16, 0, 2);
  edit(select(16, 2) + Keys{copy});
  choose_pattern(1);
  struct Case { int row, track; int rows, tracks_across; std::string status; };
  const std::vector<Case> cases = {
      {56, 3, 8, 1, "PASTED 8 ROWS X 1 TRACK, CUT TO FIT"},
      {63, 0, 1, 2, "PASTED 1 ROW X 2 TRACKS, CUT TO FIT"},
      {10, 3, 16, 1, "PASTED 16 ROWS X 1 TRACK, CUT TO FIT"},
  };
  for (const Case& c : cases) {
    const std::vector<Cell> before = pattern_cells(1);
    edit(go_to(c.row, c.track) + Keys{paste});
    EXPECT_EQ(last_status(), c.status);
    std::vector<Cell> expected = before;
    for (int r = 0; r < c.rows; ++r)
      for (int t = 0; t < c.tracks_across; ++t)
        expected[static_cast<size_t>((c.row + r) * 4 + c.track + t)] = block[static_cast<size_t>(r * 2 + t)];
    EXPECT_EQ(pattern_cells(1), expected) << c.status;
    expect_undone_and_redone(1, before, c.status);
  }
}

TEST_F(PatternBlocks, TransposeMovesNotesWithinCZeroToBSeven) {
  start(2, 4);
  // C-0, B-3, C-4, B-7, no note, an octave-9 note as typed, C-7: instruments and effects set.
  const std::vector<Cell> start_cells = {{0x01, 0x01, 0x0A, 0x12}, {0x3C, 0x21, 0x00, 0x00}, {0x41, 0x05, 0x0C, 0x40},
                                         {0x7C, 0x3F, 0x00, 0x00}, {0x00, 0x05, 0x0A, 0x33}, {0x95, 0x02, 0x00, 0x00},
                                         {0x71, 0x02, 0x03, 0x04}};
  struct Case { std::string key; std::vector<uint8_t> notes; std::string status; };
  const std::vector<Case> cases = {
      {ext(key::ctrl_up), {0x02, 0x41, 0x42, 0x7C, 0, 0x95, 0x72}, "TRANSPOSED 4 NOTES, 2 OUT OF RANGE KEPT"},
      {ext(key::ctrl_down), {0x01, 0x3B, 0x3C, 0x7B, 0, 0x95, 0x6C}, "TRANSPOSED 4 NOTES, 2 OUT OF RANGE KEPT"},
      {ext(key::ctrl_page_up), {0x11, 0x4C, 0x51, 0x7C, 0, 0x95, 0x71}, "TRANSPOSED 3 NOTES, 3 OUT OF RANGE KEPT"},
      {ext(key::ctrl_page_down), {0x01, 0x2C, 0x31, 0x6C, 0, 0x95, 0x61}, "TRANSPOSED 4 NOTES, 2 OUT OF RANGE KEPT"},
  };
  for (const Case& c : cases) {
    for (int r = 0; r < 7; ++r) set_cell(0, 10 + r, 1, start_cells[static_cast<size_t>(r)]);
    const std::vector<Cell> before = pattern_cells(0);
    edit(go_to(10, 1) + select(7, 1) + Keys{c.key});
    EXPECT_EQ(last_status(), c.status);
    std::vector<Cell> expected = before;
    for (int r = 0; r < 7; ++r) expected[static_cast<size_t>((10 + r) * 4 + 1)][0] = c.notes[static_cast<size_t>(r)];
    EXPECT_EQ(pattern_cells(0), expected) << c.status;
    expect_undone_and_redone(0, before, c.status);
    edit({undo});
  }
  // Without a selection the cell under the cursor alone, and the grid shows it at once.
  edit(go_to(11, 1) + Keys{ext(key::ctrl_up), ext(key::ctrl_up)});
  EXPECT_EQ(cell(0, 11, 1), (Cell{0x42, 0x21, 0x00, 0x00}));
  EXPECT_EQ(cell(0, 12, 1), start_cells[2]);
  EXPECT_EQ(last_status(), "TRANSPOSED 1 NOTE");
  EXPECT_EQ(read_text(seen.back().data(), column_x(1), cursor_line_y, 8, text_colour), "C#421000");
  // Ctrl+Left and Ctrl+Right mean nothing here: their codes, the letters s and t, are not taken
  // upper-cased for Delete and Shift+F1.
  const std::vector<Cell> before = pattern_cells(0);
  edit(go_to(11, 1) + Keys{ext(key::ctrl_left), ext(key::ctrl_right)});
  EXPECT_EQ(pattern_cells(0), before);
}

// The frame `plain` with the text area of the given cells XOR-ed with the highlight value.
struct ScreenCells { int first_line, last_line, first_column, last_column; };
Frame highlighted(Frame plain, const ScreenCells& s) {
  for (int line = s.first_line; line <= s.last_line; ++line)
    for (int column = s.first_column; column <= s.last_column; ++column)
      for (int y = top_y + line * row_height; y < top_y + line * row_height + 5; ++y)
        for (int x = column_x(column); x < column_x(column) + column_w; ++x)
          plain[static_cast<size_t>(y * 320 + x)] ^= layout::highlight_xor;
  return plain;
}

TEST_F(PatternBlocks, TheSelectionIsDrawnOverTheCellsInViewAsTheViewScrolls) {
  // Each case: the keys that select, the plain keys that leave the cursor at the same place, and
  // the cells shown selected (lines 0..10 of the grid, the cursor on line 5; columns 0..7).
  struct Case { int voices; Keys select; Keys plain; ScreenCells shown; };
  const std::vector<Case> cases = {
      {4, Keys{shift_down, shift_down, shift_down, shift_right}, go_to(3, 1), {2, 5, 0, 1}},
      {4, repeat(shift_down, 8), go_to(8, 0), {0, 5, 0, 0}},
      {4, go_to(10, 0) + repeat(shift_up, 8), go_to(10, 0) + repeat(up(), 8), {5, 10, 0, 0}},
      {4, Keys{shift_page_down}, go_to(16, 0), {0, 5, 0, 0}},
      {4, Keys{select_all}, {}, {5, 10, 0, 0}},
      {4, Keys{select_all, select_all}, {}, {5, 10, 0, 3}},
      {4, go_to(0, 1) + Keys{shift_right, shift_right, shift_right, shift_left}, go_to(0, 2), {5, 5, 1, 2}},
      {6, repeat(shift_right, 9), go_to(0, 9), {5, 5, 0, 7}},
      {6, go_to(0, 9) + repeat(shift_left, 9), go_to(0, 9) + repeat(left(), 9 * 8), {5, 5, 0, 7}},
      {4, Keys{shift_down, shift_down, shift_right, down()}, go_to(3, 1), {0, -1, 0, -1}},
      // The octave keys keep it; a plain cursor key ends it.
      {4, Keys{select_all, fkey(2), fkey(1)}, {}, {5, 10, 0, 0}},
  };
  int opened = 0;
  for (const Case& c : cases) {
    if (c.voices != opened) {
      start(c.voices == 4 ? 2 : 3, c.voices);
      fill_pattern(0);
      opened = c.voices;
    }
    edit(c.plain);
    const Frame plain = seen.back();
    edit(c.select);
    EXPECT_TRUE(seen.back() == highlighted(plain, c.shown)) << c.select.size() << " keys, voices " << c.voices;
  }
  // Selected text is still read, in white XOR-ed with 3.
  edit(Keys{select_all});
  EXPECT_EQ(read_text(seen.back().data(), column_x(0), cursor_line_y, 8, text_colour ^ layout::highlight_xor),
            column_text(0, cursor_line_y));
}

}  // namespace
}  // namespace nw::test
