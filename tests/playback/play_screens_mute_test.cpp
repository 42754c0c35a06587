// The play screens' own keys, driven as the user meets them: the digits that mute tracks while
// the song plays, and the pattern area that follows the play.
#include <gtest/gtest.h>

#include "play_screen_rig.h"
#include "screen/text.h"
#include "editors/pattern_editor_grid.h"
#include "shell/play_screens.h"
#include "support/screen_reader.h"

namespace nw::test {
namespace {

constexpr uint8_t c4 = 0x41, e4 = 0x45;

double frame_of(const PortEvent& e) { return static_cast<double>(e.sample) / PlayScreenRig::samples_per_frame(); }

// (frame, FM channel) of every key-on the tick wrote.
std::vector<std::pair<double, int>> key_ons(const std::vector<PortEvent>& log) {
  std::vector<std::pair<double, int>> out;
  for (const PortEvent& e : log)
    if (e.in_tick && e.op == PortOp::opl_write && e.reg >= 0xB0 && e.reg <= 0xB8 && (e.value & 0x20) != 0)
      out.emplace_back(frame_of(e), e.reg - 0xB0);
  return out;
}

// Two tracks striking a note on every row; the first track on channel 1, the second on 0.
SongSetup two_busy_tracks() {
  SongSetup s{.tracks = 2};
  for (int row = 0; row < 64; ++row) {
    s.cells.push_back(CellAt{0, row, 0, c4, 1});
    s.cells.push_back(CellAt{0, row, 1, e4, 1});
  }
  return s;
}

TEST(PlayScreenMutes, DigitMutesItsTrackAtOnceAndAgainBringsItBack) {
  PlayScreenRig rig;
  rig.open(two_busy_tracks());
  rig.m.press("1", 30);
  rig.m.press("1", 30);
  rig.m.press("\x1b", 30);
  play_song_screen(rig.p);

  const auto struck = key_ons(rig.log());
  int first_track_muted = 0, first_track_after = 0, second_track_muted = 0;
  for (const auto& [frame, channel] : struck) {
    const bool while_muted = frame > 32.5 && frame < 60;
    if (channel == 1 && while_muted) ++first_track_muted;
    if (channel == 1 && frame > 62.5) ++first_track_after;
    if (channel == 0 && while_muted) ++second_track_muted;
  }
  EXPECT_EQ(first_track_muted, 0);
  EXPECT_GT(second_track_muted, 4) << "the other track went quiet too";
  EXPECT_GT(first_track_after, 4) << "the track did not come back";
  EXPECT_EQ(rig.p.session.muted_tracks, TrackMutes{});
}

struct DigitCase {
  const char* name;
  int tracks;
  std::string key;
  int muted_track;  // -1: none
};

class PlayScreenDigit : public ::testing::TestWithParam<DigitCase> {};

TEST_P(PlayScreenDigit, MutesTrackOneToTen) {
  const DigitCase& c = GetParam();
  for (const bool pattern_screen : {false, true}) {
    PlayScreenRig rig;
    rig.open({.tracks = c.tracks});
    rig.m.press(c.key, 10);
    rig.m.press("\x1b", 10);
    if (pattern_screen)
      play_pattern_screen(rig.p);
    else
      play_song_screen(rig.p);
    TrackMutes expected;
    if (c.muted_track >= 0) expected = toggle_mute(expected, c.muted_track);
    EXPECT_EQ(rig.p.session.muted_tracks, expected) << (pattern_screen ? "pattern" : "song");
    EXPECT_TRUE(rig.m.script_done());
  }
}

INSTANTIATE_TEST_SUITE_P(PlayScreens, PlayScreenDigit,
                         ::testing::Values(DigitCase{"one", 2, "1", 0}, DigitCase{"two", 2, "2", 1},
                                           DigitCase{"nine", 9, "9", 8}, DigitCase{"zero_is_ten", 10, "0", 9},
                                           DigitCase{"zero_of_twelve", 12, "0", 9},
                                           DigitCase{"beyond_the_tracks", 2, "3", -1},
                                           DigitCase{"other_key", 2, "M", -1}),
                         case_named<DigitCase>);

TEST(PlayScreenMutes, SessionMutesAreKeptSilentAndTheirBarDoesNotFlash) {
  PlayScreenRig rig;
  rig.open(two_busy_tracks());
  rig.p.session.muted_tracks = toggle_mute({}, 0);
  rig.m.press("\x1b", 40);
  play_song_screen(rig.p);

  int first = 0, second = 0;
  for (const auto& [frame, channel] : key_ons(rig.log())) (channel == 1 ? first : second)++;
  EXPECT_EQ(first, 0);
  EXPECT_GT(second, 4);
  // Bar 1 shows track 1, bar 2 track 2: a flash sets a bar's top entry to the gradient's top.
  const Rgb flash_top{rig.p.flash_gradient[45], rig.p.flash_gradient[46], rig.p.flash_gradient[47]};
  int bar1_flashes = 0, bar2_flashes = 0;
  for (const Dac& dac : rig.watch.updates()) {
    bar1_flashes += dac_entry(dac, 16 * 1 + 15) == flash_top;
    bar2_flashes += dac_entry(dac, 16 * 2 + 15) == flash_top;
  }
  EXPECT_EQ(bar1_flashes, 0);
  EXPECT_GT(bar2_flashes, 4);
}

// --- follow play ---------------------------------------------------------------------------------

using namespace pattern_grid;

const char* const hex_digits = "0123456789ABCDEF";
std::string hex2(int v) { return std::string{hex_digits[(v >> 4) & 15], hex_digits[v & 15]}; }

// Pattern p, row r: C-4 with instrument p + 1 and parameter r, so each row of each pattern reads
// differently.
std::string cell_text(int pattern, int row) { return std::string("C-4 ") + hex_digits[pattern + 1] + "0" + hex2(row); }

struct Look {
  std::string row_number, cell, row_above;
  int read_position = -1, read_row = -1;
  bool grid_empty = false;
};

// No text in the pattern area's strips.
bool grid_empty(const uint8_t* f) {
  for (int y = top_y; y < top_y + height; ++y)
    for (int x = row_number_x; x < column_x(columns - 1) + column_w; ++x)
      if (f[y * 320 + x] == text_colour) return false;
  return true;
}

struct FollowRig : PlayScreenRig {
  std::vector<Look> looks;

  // Two positions playing patterns 0 and 1, a row a tick.
  FollowRig() {
    SongSetup s{.tracks = 1, .orders = {0, 1}};
    for (int pattern = 0; pattern < 2; ++pattern)
      for (int row = 0; row < 64; ++row)
        s.cells.push_back(CellAt{pattern, row, 0, c4, static_cast<uint8_t>(pattern + 1), 0, static_cast<uint8_t>(row)});
    open(s);
    p.sequencer.player.ticks_per_row = 1;
  }
  // What the pattern area shows now, beside the row the player read last.
  void look() {
    const uint8_t* f = m.frame();
    Look l;
    l.row_number = read_text(f, row_number_x, cursor_line_y, 2, text_colour);
    l.cell = read_text(f, column_x(0), cursor_line_y, 8, text_colour);
    l.row_above = read_text(f, column_x(0), cursor_line_y - row_height, 8, text_colour);
    l.grid_empty = grid_empty(f);
    const PlayProgress progress = play_progress(m.engine(), p.sequencer);
    if (progress.row_read) {
      l.read_position = progress.read_position;
      l.read_row = progress.read_row;
    }
    looks.push_back(l);
  }
  void look_at(int wait_frames) {
    m.call([this] { look(); }, wait_frames);
  }
};

TEST(FollowPlay, PatternAreaShowsTheRowsBeingPlayedAcrossPatterns) {
  FollowRig rig;
  rig.p.session.follow_play = true;
  rig.look_at(30);  // in pattern 0
  rig.look_at(10);
  rig.look_at(40);  // in pattern 1
  rig.m.press("\x1b", 5);
  play_song_screen(rig.p);

  ASSERT_EQ(rig.looks.size(), 3u);
  int last_row = -1;
  for (size_t i = 0; i < rig.looks.size(); ++i) {
    const Look& l = rig.looks[i];
    const int pattern = i < 2 ? 0 : 1;
    ASSERT_EQ(l.read_position, pattern) << i;
    EXPECT_EQ(l.row_number, zero_padded(l.read_row, 2)) << i;
    EXPECT_EQ(l.cell, cell_text(pattern, l.read_row)) << i;
    if (l.read_row > 0) EXPECT_EQ(l.row_above, cell_text(pattern, l.read_row - 1)) << i;
    if (i == 1) EXPECT_GE(l.read_row, last_row + 8) << "the view did not scroll on with the song";
    last_row = l.read_row;
  }
}

TEST(FollowPlay, OffDrawsNothingAndFTurnsItOnWhilePlaying) {
  FollowRig rig;
  rig.look_at(20);
  rig.m.press("F", 2);
  rig.look_at(10);
  rig.m.press("f", 2);
  rig.look_at(10);
  rig.m.press("\x1b", 2);
  play_pattern_screen(rig.p);

  ASSERT_EQ(rig.looks.size(), 3u);
  EXPECT_TRUE(rig.looks[0].grid_empty);
  EXPECT_EQ(rig.looks[1].cell, cell_text(0, rig.looks[1].read_row));
  // Turned off: the rows stay as they were last drawn and no longer move on with the song.
  EXPECT_FALSE(rig.looks[2].grid_empty);
  EXPECT_GE(rig.looks[2].read_row, rig.looks[1].read_row + 8);
  EXPECT_NE(rig.looks[2].cell, cell_text(0, rig.looks[2].read_row));
  EXPECT_FALSE(rig.p.session.follow_play);
}

}  // namespace
}  // namespace nw::test
