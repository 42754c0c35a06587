// The channel bars as the user sees them: palette entries lit by notes and drained step by step.
#include <gtest/gtest.h>

#include <set>

#include "play_screen_rig.h"
#include "shell/play_screens.h"

namespace nw::test {
namespace {

// Entry k of the flash gradient, read as three bytes from 3k; the rig fills 16 entries, so k runs
// 0..15.
Rgb gradient_entry(const Program& p, int k) {
  return {p.flash_gradient[3 * k], p.flash_gradient[3 * k + 1], p.flash_gradient[3 * k + 2]};
}

// A bar counts as flashed only when all 16 of its DAC entries hold the gradient in order. Bar f
// owns entries 16f..16f+15, so bar 1 is 16..31, and entries 0..15 belong to no bar.
bool bar_is_flashed(const Program& p, const Dac& dac, int bar) {
  for (int k = 0; k < 16; ++k)
    if (dac_entry(dac, 16 * bar + k) != gradient_entry(p, k)) return false;
  return true;
}

// Note byte with octave 4 in the high nibble and semitone 1, C, in the low, as the note table
// tests number them.
constexpr uint8_t c4 = 0x41;

TEST(ChannelBars, ANoteLightsTheBarWhichThenDrainsOneEntryPerUpdate) {
  PlayScreenRig rig;
  rig.open({.cells = {CellAt{0, 0, 0, c4, 1}}});
  rig.m.press("\x1b", 60);
  play_song_screen(rig.p);

  const std::vector<Dac>& updates = rig.watch.updates();
  // Indexes 0..16 are read below, so a run this short fails here instead of reading past the end.
  ASSERT_GE(updates.size(), 17u + 16u);  // the play's updates, then the fade's 16 steps
  EXPECT_TRUE(bar_is_flashed(rig.p, updates[0], 1));
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE(k);
    for (int j = 0; j < 16; ++j) {
      // After k updates the bar has moved down k entries, with background filling in behind. At k
      // = 3, entries 0..12 show gradient 3..15 and entries 13..15 are background.
      const Rgb want = j < 16 - k ? gradient_entry(rig.p, j + k) : PlayScreenRig::background;
      EXPECT_EQ(dac_entry(updates[k], 16 + j), want) << "entry " << j;
    }
  }
}

struct FlashCase {
  const char* name;
  std::vector<int> note_rows;
  int flashes;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }

class FlashesPerUpdate : public ::testing::TestWithParam<FlashCase> {};

// One row per tick at the fastest speed: three notes fall between two updates, two far apart do not.
TEST_P(FlashesPerUpdate, NotesBetweenTwoUpdatesGiveOneFlash) {
  const FlashCase& c = GetParam();
  PlayScreenRig rig;
  SongSetup s{.divisor = 0x100F};
  for (int row : c.note_rows) s.cells.push_back(CellAt{0, row, 0, c4, 1});
  rig.open(s);
  // Together with the 0x100F divisor this gives one row per tick, so rows 0..2 fall between two
  // bar updates.
  rig.p.sequencer.player.ticks_per_row = 1;  // as a song played before left it
  rig.m.press("\x1b", 13);                    // before the pattern comes round again
  play_song_screen(rig.p);

  // Every note must be struck, so a single flash comes from notes sharing an update, not from
  // notes lost.
  EXPECT_EQ(notes_struck(rig.log()).size(), c.note_rows.size());
  int flashes = 0;
  // The bool adds 0 or 1, counting the updates in which bar 1 shows the whole gradient.
  for (const Dac& dac : rig.watch.updates()) flashes += bar_is_flashed(rig.p, dac, 1);
  EXPECT_EQ(flashes, c.flashes);
}

INSTANTIATE_TEST_SUITE_P(PlayScreens, FlashesPerUpdate,
                         ::testing::Values(FlashCase{"three_notes_in_one_update", {0, 1, 2}, 1},
                                           FlashCase{"two_notes_apart", {0, 40}, 2}),
                         case_named<FlashCase>);

struct BarCase {
  const char* name;
  // active_device and device_choice take SongSetup's values.
  int active_device, device_choice, tracks;
  bool pattern_screen;
  int note_track;
  int bar;  // the bar that lights, 0 for none
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class BarOfTrack : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarOfTrack, ANoteLightsTheBarOfItsTrack) {
  const BarCase& c = GetParam();
  PlayScreenRig rig;
  rig.open({.active_device = c.active_device,
            .device_choice = c.device_choice,
            .tracks = c.tracks,
            .cells = {CellAt{0, 0, c.note_track, c4, 1}}});
  rig.m.press("\x1b", 10);
  if (c.pattern_screen)
    play_pattern_screen(rig.p);
  else
    play_song_screen(rig.p);

  // Collects every bar lit in any update, so a note that lights the wrong bar or two bars shows up
  // as an extra member.
  std::set<int> lit;
  for (const Dac& dac : rig.watch.updates())
    for (int f = 1; f <= channel_bar_count; ++f)
      if (bar_is_flashed(rig.p, dac, f)) lit.insert(f);
  // Per the cases, AdLib tracks 0..13 light bars 1..14, and track 14 lights none because it lies
  // beyond channel_bar_count.
  EXPECT_EQ(lit, c.bar == 0 ? std::set<int>{} : std::set<int>{c.bar});
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreens, BarOfTrack,
    ::testing::Values(BarCase{"adlib_one_track", 2, 1, 1, false, 0, 1},
                      BarCase{"adlib_first_of_three", 2, 1, 3, false, 0, 1},
                      BarCase{"adlib_last_of_three", 2, 1, 3, false, 2, 3},
                      BarCase{"adlib_fourteenth_of_fourteen", 2, 1, 14, false, 13, 14},
                      BarCase{"adlib_fourteenth_of_sixteen", 2, 1, 16, false, 13, 14},
                      BarCase{"adlib_fifteenth_has_no_bar", 2, 1, 16, false, 14, 0},
                      BarCase{"sb_pro_first_of_eighteen", 3, 2, 18, false, 0, 1},
                      BarCase{"sb_pro_second_half", 3, 2, 4, false, 2, 3},
                      BarCase{"speaker_first_track", 1, 2, 2, false, 0, 1},
                      BarCase{"speaker_plays_no_second_track", 1, 2, 2, false, 1, 0},
                      BarCase{"pattern_fm_second_of_speaker_song", 1, 2, 2, true, 1, 2},
                      BarCase{"pattern_tenth_of_twelve", 2, 1, 12, true, 9, 10}),
    case_named<BarCase>);

TEST(ChannelBars, TheFadeDrainsAllFourteenBarsAlsoWhenFewerPlayed) {
  PlayScreenRig rig;
  rig.open({.tracks = 2, .cells = {CellAt{0, 0, 0, c4, 1}, CellAt{0, 4, 1, c4, 1}}});
  // The palette after set-up and before play. Bars that never light drain these colours during the
  // fade.
  const Palette before = rig.p.palette;
  rig.m.press("\x1b", 6);
  play_song_screen(rig.p);

  const std::vector<Dac>& updates = rig.watch.updates();
  ASSERT_GE(updates.size(), 16u);
  const size_t fade_start = updates.size() - 16;
  // Bars 3..14 were not played: only the fade moved them, one entry per step.
  for (int step = 1; step <= 16; ++step) {
    const Dac& dac = updates[fade_start + step - 1];
    for (int f = 3; f <= channel_bar_count; ++f) {
      for (int j = 0; j < 16; ++j) {
        const int c = 16 * f + j;
        // Entry j shows the start colour from step entries further on, or background once that
        // runs past the bar. At step 4, entry 48 (bar 3, j = 0) holds entry 52's start colour.
        const Rgb want = j < 16 - step ? Rgb{before.red[c + step], before.green[c + step], before.blue[c + step]}
                                       : PlayScreenRig::background;
        ASSERT_EQ(dac_entry(dac, c), want) << "step " << step << " bar " << f << " entry " << j;
      }
    }
  }
  // Entries 16..239 cover bars 1..14. After the fade, both the DAC and the program's own palette
  // copy must be background there.
  for (int c = 16; c < 16 * (channel_bar_count + 1); ++c) {
    EXPECT_EQ(dac_entry(rig.m.dac(), c), PlayScreenRig::background) << c;
    EXPECT_EQ((Rgb{rig.p.palette.red[c], rig.p.palette.green[c], rig.p.palette.blue[c]}), PlayScreenRig::background)
        << c;
  }
  // Entries beyond the bars are not touched.
  for (int c = 240; c < 256; ++c) EXPECT_EQ(dac_entry(rig.m.dac(), c), Rgb{}) << c;
}

TEST(ChannelBars, TheFadeTakesThirtyTwoFrames) {
  PlayScreenRig rig;
  rig.open({});
  rig.m.press("\x1b", 8);
  play_song_screen(rig.p);
  const std::vector<PortEvent> log = rig.log();  // the event found must outlive this line
  // The last timer restore marks where play stopped.
  const PortEvent* stop = last_event(log, PortOp::restore_timer_routine);
  ASSERT_NE(stop, nullptr);
  // Turns the event's sample index into a frame number by dividing by the samples in one frame.
  const double stop_frame = static_cast<double>(stop->sample) / PlayScreenRig::samples_per_frame();
  // The fade must take 32 frames from that point, give or take one.
  EXPECT_NEAR(static_cast<double>(rig.m.frame_count()) - stop_frame, 32.0, 1.0);
}

}  // namespace
}  // namespace nw::test
