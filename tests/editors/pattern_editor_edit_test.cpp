/*
 * Drives the pattern editor through the whole tracker and checks what each edit key does to the
 * song's cells, the session's current instrument, octave and marked track, and the panel and grid
 * text. Each cell is four bytes: note (octave in the high nibble, semitone in the low),
 * instrument, effect and parameter. A track spans eight cursor fields: two for the note, then
 * octave, two instrument digits, effect and two parameter digits. Every edit() enters the editor
 * anew, so the keys count from row 0, field 0 of track 0.
 */
#include <gtest/gtest.h>

#include "editors/pattern_editor_fixture.h"
#include "shell/panel.h"
#include "song/song_layout.h"

namespace nw::test {
namespace {

using namespace pattern_grid;

// With eight fields a track, to_field(8 * t + f) reaches field f of track t.
Keys to_field(int field) { return repeat(right(), field); }

// The instrument shows as three hex digits, such as "03F" for 63.
std::string instrum_field(const uint8_t* f) { return read_text(f, panel::value_x, panel::instrument_y, 3, 0); }
std::string octave_field(const uint8_t* f) { return read_text(f, panel::octave_x, panel::octave_y, 2, 12); }
std::string name_field(const uint8_t* f) { return read_trimmed(f, panel::name_x, panel::name_y, 20, 12, 2); }

// F3 steps down and F4 steps up, and neither passes 0 or 63; the name beside the number follows
// the instrument.
TEST_F(PatternEditorTest, F3AndF4HoldTheInstrumentWithinZeroToSixtyThree) {
  start(2, 4);
  set_name(program.song, 63, "BASS DRUM");
  struct Case { int from; Keys keys; int to; };
  const std::vector<Case> cases = {
      {64, {fkey(4)}, 63}, {64, {fkey(3)}, 63}, {63, {fkey(4)}, 63}, {0, {fkey(3)}, 0}, {5, {fkey(4), fkey(4)}, 7},
  };
  for (const Case& c : cases) {
    choose_instrument(c.from);  // 64 is as far as the main screen goes
    edit(c.keys);
    EXPECT_EQ(program.session.current_instrument, c.to) << c.from;
  }
  choose_instrument(64);
  edit({fkey(4)});
  EXPECT_EQ(instrum_field(frame()), "03F");
  EXPECT_EQ(name_field(frame()), "BASS DRUM");
  edit({fkey(3), fkey(3)});
  // Instrument 0x3D was given no name, so the name field reads empty.
  EXPECT_EQ(instrum_field(frame()), "03D");
  EXPECT_EQ(name_field(frame()), "");
}

// F1 steps down and F2 steps up, and the octave stays within 0..15; the panel shows two decimal
// digits.
TEST_F(PatternEditorTest, F1AndF2StepTheOctaveWithinZeroToFifteen) {
  start(2, 4);
  edit({fkey(1)});
  EXPECT_EQ(program.session.current_octave, 0);
  edit(repeat(fkey(2), 20));
  EXPECT_EQ(program.session.current_octave, 15);
  EXPECT_EQ(octave_field(frame()), "15");
  edit({fkey(1), fkey(1)});
  EXPECT_EQ(octave_field(frame()), "13");
}

// The high instrument digit replaces the high nibble and the result is held at 63; the low digit
// replaces the low nibble.
TEST_F(PatternEditorTest, TypedInstrumentDigitsAreHeldAtSixtyThree) {
  start(2, 4);
  const std::string digits = "0123456789ABCDEF";
  for (int d = 0; d < 16; ++d) {
    // High digit on a cell holding instrument 0x05.
    set_cell(0, 0, 0, Cell{0x41, 0x05, 0, 0});
    edit(to_field(3) + Keys{std::string(1, digits[d])});
    // d = 3 gives 0x35 = 53, while d = 4 would give 0x45 = 69, which is held at 63.
    const int high = d >= 4 ? 63 : d * 16 + 5;
    EXPECT_EQ(cell(0, 0, 0)[1], high) << d;
    EXPECT_EQ(program.session.current_instrument, high);
    // Low digit on a cell holding 0x3n, typed in lower case.
    set_cell(0, 0, 0, Cell{0x41, 0x37, 0, 0});
    edit(to_field(4) + Keys{std::string(1, static_cast<char>(std::tolower(digits[d])))});
    EXPECT_EQ(cell(0, 0, 0)[1], 0x30 + d) << d;
    EXPECT_EQ(program.session.current_instrument, 0x30 + d);
    EXPECT_EQ(instrum_field(frame()), "03" + digits.substr(d, 1));
    // An instrument below 16 would show a blank for its leading zero; 0x3n shows both digits.
    EXPECT_EQ(column_text(0, cursor_line_y), "C-43" + digits.substr(d, 1) + "000");
  }
}

// On an empty note, an octave digit only changes the current octave; on a note, it replaces the
// note's high nibble.
TEST_F(PatternEditorTest, OctaveDigitMovesANoteAndAlwaysSetsTheOctave) {
  start(2, 4);
  edit(to_field(2) + Keys{"7"});
  EXPECT_EQ(cell(0, 0, 0), (Cell{0, 0, 0, 0}));
  EXPECT_EQ(program.session.current_octave, 7);
  EXPECT_EQ(octave_field(frame()), "07");
  EXPECT_EQ(column_text(0, cursor_line_y), "--- 0000");

  set_cell(0, 1, 2, Cell{0x42, 0x11, 0x0C, 0x20});
  // Down goes to row 1, and field 18 is the octave field of track 2.
  edit(Keys{down()} + to_field(8 * 2 + 2) + Keys{"6"});
  EXPECT_EQ(cell(0, 1, 2), (Cell{0x62, 0x11, 0x0C, 0x20}));
  EXPECT_EQ(program.session.current_octave, 6);
  EXPECT_EQ(column_text(2, cursor_line_y), "C#611C20");
}

// Field 13 is the effect field of track 1; the effect takes one hex digit and the parameter two.
TEST_F(PatternEditorTest, EffectAndParameterDigits) {
  start(2, 4);
  set_cell(0, 0, 1, Cell{0x41, 0x01, 0x0F, 0x12});
  edit(to_field(8 + 5) + Keys{"A", right(), "B", right(), "C"});
  EXPECT_EQ(cell(0, 0, 1), (Cell{0x41, 0x01, 0x0A, 0xBC}));
  EXPECT_EQ(column_text(1, cursor_line_y), "C-4 1ABC");
}

// A space on either note field zeroes byte 0 and keeps the instrument, effect and parameter.
TEST_F(PatternEditorTest, SpaceClearsOnlyTheNote) {
  start(2, 4);
  for (int field : {0, 1}) {
    set_cell(0, 0, 0, Cell{0x42, 0x25, 0x0A, 0x33});
    edit(to_field(field) + Keys{" "});
    EXPECT_EQ(cell(0, 0, 0), (Cell{0x00, 0x25, 0x0A, 0x33})) << field;
    EXPECT_EQ(column_text(0, cursor_line_y), "---25A33");
  }
  // Elsewhere a space means nothing.
  set_cell(0, 0, 0, Cell{0x42, 0x25, 0x0A, 0x33});
  edit(to_field(2) + Keys{" "});
  EXPECT_EQ(cell(0, 0, 0), (Cell{0x42, 0x25, 0x0A, 0x33}));
}

// On the note fields A is a piano key and writes the current instrument too; on the octave field
// it sets the octave to 10; elsewhere it is the hex digit A, and the high instrument digit is held
// at 0x3F.
TEST_F(PatternEditorTest, LetterAIsANoteOnTheNoteAndTheDigitTenElsewhere) {
  start(2, 4);
  const Cell begin{0x00, 0x12, 0x01, 0x23};
  const Cell after[8] = {{0x31, 0x02, 0x01, 0x23}, {0x31, 0x02, 0x01, 0x23}, {0x00, 0x12, 0x01, 0x23},
                         {0x00, 0x3F, 0x01, 0x23}, {0x00, 0x1A, 0x01, 0x23}, {0x00, 0x12, 0x0A, 0x23},
                         {0x00, 0x12, 0x01, 0xA3}, {0x00, 0x12, 0x01, 0x2A}};
  // Fifteen F1 presses reach octave 0 from anywhere, and three F2 presses then give octave 3.
  const Keys octave_3 = repeat(fkey(1), 15) + repeat(fkey(2), 3);
  for (int field = 0; field < 8; ++field) {
    set_cell(0, 0, 0, begin);
    choose_instrument(2);
    // Odd fields type a lower-case a, so case makes no difference.
    edit(octave_3 + to_field(field) + Keys{field % 2 ? "a" : "A"});
    EXPECT_EQ(cell(0, 0, 0), after[field]) << field;
    if (field == 2) EXPECT_EQ(program.session.current_octave, 10);
  }
  set_cell(0, 0, 0, begin);
  edit(octave_3 + Keys{"A"});
  // C-3 with instrument 2 drawn as " 2", followed by the cell's own effect 1 and parameter 23.
  EXPECT_EQ(column_text(0, cursor_line_y), "C-3 2123");
}

TEST_F(PatternEditorTest, PianoKeysGiveTheirSemitonesInTheCurrentOctave) {
  start(2, 4);
  // A and W wrap to semitones 1 and 2 of the same octave, not the next one.
  const std::string keys = "QZSEDFTGYHUJAW";
  const int semitones[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
  const char* names[] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-", "C-", "C#"};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The octave is brought back to 0 and then up to 5 before each key, so 'Q' gives 0x51.
    edit(repeat(fkey(1), 15) + repeat(fkey(2), 5) + Keys{std::string(1, keys[i])});
    EXPECT_EQ(cell(0, 0, 0)[0], 0x50 + semitones[i]) << keys[i];
    EXPECT_EQ(column_text(0, cursor_line_y).substr(0, 3), std::string(names[i]) + "5") << keys[i];
  }
  // Other characters on the note change nothing.
  set_cell(0, 0, 0, Cell{0x45, 1, 2, 3});
  edit({"K", "1", "\r"});
  EXPECT_EQ(cell(0, 0, 0), (Cell{0x45, 1, 2, 3}));
}

// Three tracks; tracks 0 and 2 and pattern 2 are checked at the end to show that only track 1 of
// pattern 1 moved.
TEST_F(PatternEditorTest, InsertAndDeleteShiftTheCurrentTrackOnly) {
  start(2, 3);
  choose_pattern(1);
  fill_pattern(0);
  fill_pattern(1);
  fill_pattern(2);
  std::vector<Cell> track1(64), track0(64), track2(64);
  for (int r = 0; r < 64; ++r) {
    track0[r] = cell(1, r, 0);
    track1[r] = cell(1, r, 1);
    track2[r] = cell(1, r, 2);
  }
  const Cell other_pattern = cell(2, 0, 1);

  // Insert on row 63 clears only row 63.
  edit(to_field(8) + repeat(down(), 63) + Keys{insert()});
  for (int r = 0; r < 63; ++r) EXPECT_EQ(cell(1, r, 1), track1[r]) << r;
  EXPECT_EQ(cell(1, 63, 1), (Cell{}));
  EXPECT_EQ(column_text(1, cursor_line_y), "--- 0000");

  // Delete on row 0 moves rows 1..63 up and clears row 63.
  edit(to_field(8) + Keys{del()});
  for (int r = 0; r < 62; ++r) EXPECT_EQ(cell(1, r, 1), track1[r + 1]) << r;
  // Row 62 is empty because it took row 63, which the insert above had cleared.
  EXPECT_EQ(cell(1, 62, 1), (Cell{}));
  EXPECT_EQ(cell(1, 63, 1), (Cell{}));

  // Insert in the middle moves the rest down and loses row 63.
  set_cell(1, 63, 1, Cell{0x11, 0x22, 0x03, 0x44});
  for (int r = 0; r < 64; ++r) track1[r] = cell(1, r, 1);
  edit(to_field(8) + repeat(down(), 10) + Keys{insert()});
  for (int r = 0; r < 10; ++r) EXPECT_EQ(cell(1, r, 1), track1[r]) << r;
  EXPECT_EQ(cell(1, 10, 1), (Cell{}));
  for (int r = 11; r < 64; ++r) EXPECT_EQ(cell(1, r, 1), track1[r - 1]) << r;
  EXPECT_EQ(column_text(1, cursor_line_y), "--- 0000");

  for (int r = 0; r < 64; ++r) {
    EXPECT_EQ(cell(1, r, 0), track0[r]);
    EXPECT_EQ(cell(1, r, 2), track2[r]);
  }
  EXPECT_EQ(cell(2, 0, 1), other_pattern);
}

// With no track marked, F8 copies track 0 of pattern 0 onto the cursor's track and leaves the
// other tracks empty.
TEST_F(PatternEditorTest, F8AfterStartingCopiesTrackZeroOfPatternZero) {
  start(2, 4);
  fill_pattern(0);
  choose_pattern(3);
  edit(to_field(8 * 2) + Keys{fkey(8)});
  for (int r = 0; r < 64; ++r) EXPECT_EQ(cell(3, r, 2), cell(0, r, 0)) << r;
  for (int t : {0, 1, 3})
    for (int r = 0; r < 64; ++r) EXPECT_EQ(cell(3, r, t), (Cell{})) << t << " " << r;
  // The grid is drawn anew from the copied track.
  const Cell first = cell(0, 0, 0);
  const char* hex = "0123456789ABCDEF";
  // The effect is shown as one hex digit from the low nibble and the parameter as two.
  const std::string effect_and_parameter{hex[first[2] & 15], hex[first[3] >> 4], hex[first[3] & 15]};
  // Offset 5 skips the note's three characters and the instrument's two.
  EXPECT_EQ(column_text(2, cursor_line_y).substr(5), effect_and_parameter);
}

// F7 stores the mark as pattern * 256 + track, and F8 on the marked track itself leaves it as it
// was.
TEST_F(PatternEditorTest, F7MarksTheTrackAndF8CopiesItElsewhereOrOntoItselfUnchanged) {
  start(3, 9);  // 18 tracks, the view moves
  choose_pattern(1);
  fill_pattern(1);
  std::vector<Cell> track9(64);
  for (int r = 0; r < 64; ++r) track9[r] = cell(1, r, 9);
  const Keys to_track9 = repeat(right(), 8 * 9);  // view from track 2, column 7
  edit(to_track9 + Keys{fkey(7), fkey(8)});
  EXPECT_EQ(program.session.marked_track, 1 * 256 + 9);
  for (int r = 0; r < 64; ++r) EXPECT_EQ(cell(1, r, 9), track9[r]) << r;

  // In another pattern, onto track 4.
  choose_pattern(4);
  // Field 32 is track 4; the mark from pattern 1 still applies after the pattern changes.
  edit(to_field(8 * 4) + Keys{fkey(8)});
  for (int r = 0; r < 64; ++r) EXPECT_EQ(cell(4, r, 4), track9[r]) << r;
  EXPECT_EQ(program.session.marked_track, 1 * 256 + 9);
}

// seen[5] is the screen before the '9' is typed and seen[6] is the screen before Escape, so they
// differ only by that one edit.
TEST_F(PatternEditorTest, EditsRedrawOnlyTheCursorRow) {
  start(2, 4);
  fill_pattern(0);
  edit(to_field(5) + Keys{"9"});
  const Frame& before = seen[5];
  const Frame& after = seen[6];
  // A frame is 320 by 200 bytes; every changed pixel must lie within the five lines of the cursor
  // row and the x span of field 5 in column 0.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (before[y * 320 + x] != after[y * 320 + x]) {
        EXPECT_GE(y, cursor_line_y);
        EXPECT_LT(y, cursor_line_y + 5);
        EXPECT_GE(x, field_x(0, 5));
        EXPECT_LT(x, field_x(0, 6));
      }
}

}  // namespace
}  // namespace nw::test
