// PLAY and PATTERN as the user reaches them from the main screen: the hot key P and the PATTERN
// button, and the panel the main loop shows afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_machine.h"
#include "playback/note_tables.h"
#include "sequencer_test_support.h"
#include "shell/main_screen.h"
#include "shell/panel.h"
#include "program/program.h"
#include "shell/startup.h"
#include "support/screen_reader.h"

namespace nw::test {
namespace {

constexpr uint8_t c4 = 0x41;

double frame_of(const PortEvent& e) {
  return static_cast<double>(e.sample) * HeadlessMachine::frame_clock_hz /
         (48000.0 * HeadlessMachine::frame_clock_per_frame);
}

// Frames of one 64-row pattern at one tick per row.
double pattern_frames(uint16_t divisor) {
  return 64.0 * divisor / pit_clock_hz * HeadlessMachine::frame_clock_hz / HeadlessMachine::frame_clock_per_frame;
}

// The tracker after start-up with an AdLib song opened by its device button: three positions
// playing patterns 2, 0 and 1, each with one note in row 0, at the fastest speed.
class PlayCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_startup(p).ok);
    device_action(p, 1);
    p.song.song_length = 3;
    p.song.pattern_count = 3;
    p.song.timer_divisor = 0x100F;
    p.sequencer.player.ticks_per_row = 1;  // as a song played before left it
    const uint8_t orders[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) set_order_entry(p.song, i, orders[i]);
    follow_order(p.session, p.song);
    for (int i = 0; i < 13; ++i) p.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(1) + i)) = test_voice[i];
    for (int pattern = 0; pattern < 3; ++pattern) {
      p.song.pattern_store.at(cell_offset(1, pattern, 0, 0)) = static_cast<uint8_t>(c4 + pattern);
      p.song.pattern_store.at(static_cast<uint16_t>(cell_offset(1, pattern, 0, 0) + 1)) = 1;
    }
    refresh_panel(p);
    m.engine().set_recording(true);
  }

  // Runs the main loop until the script has run out and the tracker idles.
  void run() {
    try {
      run_main_loop(p);
    } catch (const ProgramEnd&) {
    }
    log = m.engine().take_recording();
  }

  std::string panel_value(int y) { return read_text(m.frame(), panel::value_x, y, 3, 0); }

  // The A0 writes of the tick tell which pattern's note was struck.
  std::vector<int> patterns_struck() {
    std::vector<int> out;
    for (const PortEvent& e : log)
      if (e.in_tick && e.op == PortOp::opl_write && e.reg == 0xA0)
        for (int pattern = 0; pattern < 3; ++pattern)
          if (e.value == static_cast<uint8_t>(fm_value(c4 + pattern))) out.push_back(pattern);
    return out;
  }

  HeadlessMachine m;
  Program p{m.machine()};
  std::vector<PortEvent> log;
};

TEST_F(PlayCommands, PlayRunsUntilEscapeAndThePanelFollowsThePosition) {
  m.press("P");
  m.press("\x1b", 38);  // in the third pattern of the song
  run();

  const PortEvent* install = nullptr;
  const PortEvent* stop = nullptr;
  for (const PortEvent& e : log) {
    if (e.op == PortOp::install_tick_routine && install == nullptr) install = &e;
    if (e.op == PortOp::restore_timer_routine) stop = &e;
  }
  ASSERT_NE(install, nullptr);
  ASSERT_NE(stop, nullptr);
  const double played_frames = frame_of(*stop) - frame_of(*install);
  EXPECT_NEAR(played_frames, 38.0, 2.5);
  const int patterns_done = static_cast<int>(std::floor(played_frames / pattern_frames(0x100F)));
  ASSERT_EQ(patterns_done, 2) << "the Escape frame no longer falls in the third position";

  // Positions 0, 1, 2 play patterns 2, 0, 1; each note is struck at row 0 of its position.
  EXPECT_EQ(patterns_struck(), (std::vector<int>{2, 0, 1}));
  for (const PortEvent& e : log) {
    if (e.in_tick && e.op == PortOp::opl_write && e.reg == 0xA0) {
      EXPECT_EQ(e.tick % 64, 0u) << "a note away from row 0 at tick " << e.tick;
    }
  }
  EXPECT_EQ(p.session.position, 2);
  EXPECT_EQ(p.session.current_pattern, 1);
  EXPECT_EQ(panel_value(panel::position_y), "002");
  EXPECT_EQ(panel_value(panel::pattern_y), "001");
}

TEST_F(PlayCommands, PatternStopsByItselfAndLeavesThePanelAlone) {
  p.session.position = 1;
  follow_order(p.session, p.song);
  refresh_panel(p);
  const std::string position_before = panel_value(panel::position_y), pattern_before = panel_value(panel::pattern_y);
  m.click(main_screen::menu_x(1) + 5, main_screen::menu_y(0) + 4);  // PATTERN
  run();

  EXPECT_EQ(patterns_struck(), (std::vector<int>{0}));
  const PortEvent* stop = nullptr;
  for (const PortEvent& e : log)
    if (e.op == PortOp::restore_timer_routine) stop = &e;
  ASSERT_NE(stop, nullptr);
  for (const PortEvent& e : log) EXPECT_FALSE(e.in_tick && e.sample > stop->sample);
  EXPECT_EQ(p.session.position, 1);
  EXPECT_EQ(panel_value(panel::position_y), position_before);
  EXPECT_EQ(panel_value(panel::pattern_y), pattern_before);
}

TEST(PlayCommandsWithoutSong, OnlyFlash) {
  HeadlessMachine m;
  Program p{m.machine()};
  ASSERT_TRUE(run_startup(p).ok);
  m.engine().set_recording(true);
  m.press("P");
  m.click(main_screen::menu_x(1) + 5, main_screen::menu_y(0) + 4);
  try {
    run_main_loop(p);
  } catch (const ProgramEnd&) {
  }
  for (const PortEvent& e : m.engine().take_recording()) EXPECT_NE(e.op, PortOp::install_tick_routine);
}

}  // namespace
}  // namespace nw::test
