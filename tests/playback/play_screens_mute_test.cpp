// The play screens' own keys, driven as the user meets them: the digits that mute tracks while
// the song plays.
#include <gtest/gtest.h>

#include "play_screen_rig.h"
#include "shell/play_screens.h"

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

}  // namespace
}  // namespace nw::test
