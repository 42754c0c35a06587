// The two play screens driven as the user meets them: a song set up in memory, keys from the
// headless keyboard, and what comes out at the ports with its tick times.
#include <gtest/gtest.h>

#include <cmath>

#include "play_screen_rig.h"
#include "shell/play_screens.h"
#include "playback/sequencer_render.h"

namespace nw::test {
namespace {

constexpr uint8_t c4 = 0x41, e4 = 0x45, g4 = 0x48;

double frame_of(const PortEvent& e) { return static_cast<double>(e.sample) / PlayScreenRig::samples_per_frame(); }

// Frames of one 64-row pattern at one tick per row.
double pattern_frames(uint16_t divisor) {
  return 64.0 * divisor / pit_clock_hz * HeadlessMachine::frame_clock_hz / HeadlessMachine::frame_clock_per_frame;
}

std::vector<PortEvent> in_tick_after(const std::vector<PortEvent>& log, uint64_t sample) {
  std::vector<PortEvent> out;
  for (const PortEvent& e : log)
    if (e.in_tick && e.sample > sample) out.push_back(e);
  return out;
}

TEST(SongPlayScreen, StrikesTheNotesAtTheirTicksUntilEscape) {
  PlayScreenRig rig;
  rig.open({.tracks = 2,
            .cells = {CellAt{0, 0, 0, c4, 1}, CellAt{0, 2, 1, e4, 1}, CellAt{0, 5, 0, g4, 1}}});
  rig.m.type("AZ", 20);  // other keys are read and ignored
  rig.m.press("\x1b", 80);
  play_song_screen(rig.p);

  const std::vector<PortEvent> log = rig.log();
  // Four ticks a row; the first track sounds on the higher channel of the two.
  EXPECT_EQ(notes_struck(log), (std::vector<std::string>{"0 1", "8 0", "20 1"}));
  EXPECT_TRUE(rig.m.script_done());
  const PortEvent* stop = last_event(log, PortOp::restore_timer_routine);
  ASSERT_NE(stop, nullptr);
  // Escape was due at frame 100 and is read at the next update.
  EXPECT_GE(frame_of(*stop), 100.0);
  EXPECT_LE(frame_of(*stop), 102.5);
  EXPECT_TRUE(in_tick_after(log, stop->sample).empty());
  // Every channel was silenced by the stop.
  int keyed_off = 0;
  for (const PortEvent& e : log)
    if (!e.in_tick && e.sample >= stop->sample && e.op == PortOp::opl_write && e.reg >= 0xB0 && e.reg <= 0xB8 &&
        e.value == 0)
      ++keyed_off;
  EXPECT_EQ(keyed_off, 9);
  EXPECT_EQ(rig.p.session.position, 0);
}

struct PositionCase {
  const char* name;
  std::vector<uint8_t> orders;
  int restart;
  int escape_frame;  // chosen in the middle of a pattern
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class SongPlayPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(SongPlayPosition, LeavesPositionWherePlayingStopped) {
  const PositionCase& c = GetParam();
  PlayScreenRig rig;
  rig.open({.orders = c.orders, .restart = c.restart, .divisor = 0x100F});
  rig.p.sequencer.player.ticks_per_row = 1;
  rig.m.press("\x1b", c.escape_frame);
  play_song_screen(rig.p);

  // Escape is read at the first update on or after its frame; updates come every two frames.
  const int read_frame = (c.escape_frame + 1) / 2 * 2;
  const int patterns_done = static_cast<int>(std::floor(read_frame / pattern_frames(0x100F)));
  int expected = 0;
  for (int i = 0; i < patterns_done; ++i)
    expected = expected + 1 > static_cast<int>(c.orders.size()) - 1 ? c.restart : expected + 1;
  EXPECT_EQ(rig.p.session.position, expected);
  EXPECT_EQ(player_position(rig.m.engine(), rig.p.sequencer), expected);
}

INSTANTIATE_TEST_SUITE_P(PlayScreens, SongPlayPosition,
                         ::testing::Values(PositionCase{"third_position", {0, 1, 2}, 0, 38},
                                           PositionCase{"wrapped_to_restart", {3, 1, 2}, 1, 54},
                                           PositionCase{"wrapped_twice", {3, 1, 2}, 1, 70},
                                           PositionCase{"wrapped_to_start", {0, 1}, 0, 38}),
                         case_named<PositionCase>);

struct PatternCase {
  const char* name;
  std::vector<uint8_t> orders;
  int restart;
  int position;
  std::vector<CellAt> cells;
  int leaving_row;  // the row whose step moves the player elsewhere; -1: plays on until Escape
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternPlayEnd : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternPlayEnd, StopsAsSoonAsThePlayerLeavesThePosition) {
  const PatternCase& c = GetParam();
  PlayScreenRig rig;
  SongSetup s{.orders = c.orders, .restart = c.restart, .position = c.position, .divisor = 0x100F, .cells = c.cells};
  s.cells.push_back(CellAt{c.orders[c.position], 0, 0, c4, 1});
  rig.open(s);
  rig.p.sequencer.player.ticks_per_row = 1;
  constexpr int escape_frame = 55;  // three and a half patterns
  rig.m.press("\x1b", escape_frame);
  play_pattern_screen(rig.p);

  const std::vector<PortEvent> log = rig.log();
  const PortEvent* stop = last_event(log, PortOp::restore_timer_routine);
  ASSERT_NE(stop, nullptr);
  EXPECT_TRUE(in_tick_after(log, stop->sample).empty());
  EXPECT_EQ(rig.p.session.position, c.position);
  if (c.leaving_row < 0) {
    EXPECT_TRUE(rig.m.script_done()) << "Escape was not read";
    EXPECT_GE(frame_of(*stop), escape_frame);
    EXPECT_GE(notes_struck(log).size(), 2u) << "the pattern's first row was not played again";
    return;
  }
  EXPECT_FALSE(rig.m.script_done()) << "the play waited for Escape";
  // The step of the leaving row runs in tick `leaving_row`; the screen looks at the position
  // before every status read, each of which lets 1/16 of a frame pass.
  const PortEvent* leaving = nullptr;
  for (const PortEvent& e : log)
    if (e.in_tick && e.op == PortOp::acknowledge_tick && e.tick == static_cast<uint64_t>(c.leaving_row)) leaving = &e;
  ASSERT_NE(leaving, nullptr);
  EXPECT_GE(stop->sample, leaving->sample);
  EXPECT_LE(static_cast<double>(stop->sample - leaving->sample),
            PlayScreenRig::samples_per_frame() / HeadlessMachine::subframes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreens, PatternPlayEnd,
    ::testing::Values(
        PatternCase{"end_of_pattern", {0, 1}, 0, 0, {}, 63},
        PatternCase{"end_of_song_wraps_elsewhere", {0, 1}, 0, 1, {}, 63},
        PatternCase{"goto_another_position", {0, 1, 2}, 0, 0, {CellAt{0, 10, 0, 0, 0, 0xC, 2}}, 10},
        PatternCase{"stop_to_restart_elsewhere", {0, 1, 2}, 0, 1, {CellAt{1, 20, 0, 0, 0, 0xF, 0}}, 20},
        PatternCase{"next_pattern", {0, 1}, 0, 0, {CellAt{0, 5, 0, 0, 0, 0xF, 1}}, 5},
        PatternCase{"goto_same_position", {0, 1}, 0, 1, {CellAt{1, 10, 0, 0, 0, 0xC, 1}}, -1},
        PatternCase{"stop_to_restart_here", {0, 1}, 1, 1, {CellAt{1, 10, 0, 0, 0, 0xF, 0}}, -1},
        PatternCase{"one_position_song", {0}, 0, 0, {}, -1},
        PatternCase{"next_pattern_of_one_position_song", {0}, 0, 0, {CellAt{0, 30, 0, 0, 0, 0xF, 1}}, -1}),
    case_named<PatternCase>);

struct DeviceCase {
  const char* name;
  int active_device, device_choice, tracks;
  bool pattern_screen;
  std::vector<CellAt> cells;
  bool speaker;                     // the speaker gate was switched on by the player
  std::vector<std::string> struck;  // FM key-on writes
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class PlayerOfDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PlayerOfDevice, SoundsOnTheDeviceTheScreenPlays) {
  const DeviceCase& c = GetParam();
  PlayScreenRig rig;
  rig.open({.active_device = c.active_device, .device_choice = c.device_choice, .tracks = c.tracks, .cells = c.cells});
  rig.m.capture_audio(true);
  rig.m.press("\x1b", 20);
  if (c.pattern_screen)
    play_pattern_screen(rig.p);
  else
    play_song_screen(rig.p);

  const std::vector<PortEvent> log = rig.log();
  bool gate_on = false;
  for (const PortEvent& e : log) gate_on |= e.in_tick && e.op == PortOp::speaker_on;
  EXPECT_EQ(gate_on, c.speaker);
  EXPECT_EQ(notes_struck(log), c.struck);
  double energy = 0;
  for (int16_t v : rig.m.audio()) energy += static_cast<double>(v) * v;
  EXPECT_GT(energy, 0.0) << "nothing was heard";
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreens, PlayerOfDevice,
    ::testing::Values(
        DeviceCase{"speaker_song", 1, 0, 1, false, {CellAt{0, 0, 0, c4, 1}}, true, {}},
        DeviceCase{"speaker_pattern_on_fm_channel_0", 1, 0, 1, true, {CellAt{0, 0, 0, c4, 1}}, false, {"0 0"}},
        DeviceCase{"adlib_song", 2, 1, 2, false, {CellAt{0, 0, 0, c4, 1}}, false, {"0 1"}},
        DeviceCase{"adlib_pattern", 2, 1, 2, true, {CellAt{0, 0, 1, c4, 1}}, false, {"0 0"}},
        // Two tracks per voice: the first half on the left chip, the second on the right, each
        // half's first track on its higher channel.
        DeviceCase{"sb_pro_song_in_stereo", 3, 2, 4, false, {CellAt{0, 0, 0, c4, 1}, CellAt{0, 0, 2, e4, 1}}, false,
                   {"0 L:1", "0 R:1"}},
        DeviceCase{"sb_pro_pattern_in_stereo", 3, 2, 4, true, {CellAt{0, 0, 1, c4, 1}, CellAt{0, 0, 3, e4, 1}},
                   false, {"0 L:0", "0 R:0"}}),
    case_named<DeviceCase>);

TEST(PlayScreens, ASongWithoutTracksPlaysNothingAndStillReturns) {
  for (bool pattern_screen : {false, true}) {
    SCOPED_TRACE(pattern_screen ? "pattern" : "song");
    PlayScreenRig rig;
    rig.open({.tracks = 0});
    rig.m.press("\x1b", 20);
    if (pattern_screen)
      play_pattern_screen(rig.p);
    else
      play_song_screen(rig.p);
    EXPECT_TRUE(notes_struck(rig.log()).empty());
    EXPECT_NE(last_event(rig.log(), PortOp::restore_timer_routine), nullptr);
    EXPECT_EQ(rig.p.session.position, 0);
  }
}

}  // namespace
}  // namespace nw::test
