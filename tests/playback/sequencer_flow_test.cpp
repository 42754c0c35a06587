// Moving through the song: rows, the order list, jumps, speed, and the start and stop steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "sequencer_test_support.h"

namespace nw::test {
namespace {

// Pattern p carries note C-4 + p in row 0 of track 0; a note start tells which pattern plays.
constexpr uint8_t fm_low_bytes[] = {0x57, 0x6B, 0x81, 0x98, 0xB0};
constexpr uint16_t speaker_divisors[] = {0x11D1, 0x10D1, 0x0FDF, 0x0EFB, 0x0E24};

std::vector<std::string> patterns_heard(PlayRig& rig) {
  std::vector<std::string> heard;
  bool gate_just_on = false;
  for (const PortEvent& e : rig.collected()) {
    if (!e.in_tick) continue;
    int pattern = -1;
    bool note = false;
    if (e.op == PortOp::opl_write && e.reg >= 0xA0 && e.reg <= 0xA8) {
      note = true;
      for (int p = 0; p < 5; ++p)
        if (fm_low_bytes[p] == e.value) pattern = p;
    }
    if (e.op == PortOp::speaker_divisor && gate_just_on) {
      note = true;
      for (int p = 0; p < 5; ++p)
        if (speaker_divisors[p] == e.reg) pattern = p;
    }
    gate_just_on = e.op == PortOp::speaker_on;
    if (note) heard.push_back(std::to_string(e.tick) + " p" + (pattern < 0 ? "?" : std::to_string(pattern)));
  }
  return heard;
}

struct FlowCase {
  const char* name;
  PlayerKind player;
  int tracks;
  std::vector<uint8_t> orders;
  int restart;
  int start_position;
  std::vector<CellAt> cells;  // put after the row-0 notes, so a cell can replace one
  uint64_t ticks;
  std::vector<std::string> heard;
  int final_position;
};

class SongFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SongFlow, PlaysPatternsInOrder) {
  const FlowCase& c = GetParam();
  TestSong song;
  song.tracks = c.tracks;
  song.orders = c.orders;
  song.restart = c.restart;
  song.start_position = c.start_position;
  for (int p = 0; p < 5; ++p) song.put(CellAt{p, 0, 0, static_cast<uint8_t>(0x41 + p)});
  song.put(c.cells);
  PlayRig rig;
  rig.seq.player.ticks_per_row = 1;  // a pattern lasts 64 ticks
  rig.start(song, c.player);
  rig.run_ticks(c.ticks);
  EXPECT_EQ(patterns_heard(rig), c.heard);
  EXPECT_EQ(player_position(rig.engine, rig.seq), c.final_position);
  rig.stop();
  EXPECT_EQ(player_position(rig.engine, rig.seq), c.final_position);  // kept after the stop
}

std::vector<uint8_t> long_song() {
  std::vector<uint8_t> orders(256, 0);
  orders[255] = 1;
  orders[7] = 2;  // the restart position, which the wrap must not take
  return orders;
}

using K = PlayerKind;

INSTANTIATE_TEST_SUITE_P(
    Sequencer, SongFlow,
    ::testing::Values(
        FlowCase{"order_advance_and_wrap_to_restart", K::fm, 1, {0, 1, 2}, 1, 0, {}, 321,
                 {"0 p0", "64 p1", "128 p2", "192 p1", "256 p2", "320 p1"}, 1},
        // C ends its own row: the next row read is row 0 of the position named.
        FlowCase{"C_at_end_of_its_row", K::fm, 1, {0, 1, 2}, 0, 0, {{0, 10, 0, 0, 0, 0xC, 0x02}}, 80,
                 {"0 p0", "11 p2", "75 p0"}, 0},
        // C00 makes position 255, and 255 + 1 wraps to 0: position 0, not the restart position.
        FlowCase{"C00_goes_to_position_0", K::fm, 1, {0, 1}, 1, 0, {{1, 5, 0, 0, 0, 0xC, 0x00}}, 71,
                 {"0 p0", "64 p1", "70 p0"}, 0},
        FlowCase{"C_beyond_last_goes_to_restart", K::fm, 1, {0, 1, 2}, 1, 0, {{0, 0, 0, 0x41, 0, 0xC, 0x09}}, 2,
                 {"0 p0", "1 p1"}, 1},
        FlowCase{"F00_goes_to_restart", K::fm, 1, {0, 1, 2}, 2, 0, {{0, 3, 0, 0, 0, 0xF, 0x00}}, 69,
                 {"0 p0", "4 p2", "68 p2"}, 2},
        FlowCase{"F00_with_restart_0", K::fm, 1, {0, 1}, 0, 1, {{1, 2, 0, 0, 0, 0xF, 0x00}}, 4, {"0 p1", "3 p0"}, 0},
        FlowCase{"F01_next_pattern", K::fm, 1, {0, 1}, 0, 0, {{0, 5, 0, 0, 0, 0xF, 0x01}}, 71,
                 {"0 p0", "6 p1", "70 p0"}, 0},
        FlowCase{"F01_in_one_position_song", K::fm, 1, {0}, 0, 0, {{0, 5, 0, 0, 0, 0xF, 0x01}}, 13,
                 {"0 p0", "6 p0", "12 p0"}, 0},
        // Position 255 + 1 wraps to 0, which is not beyond last position 255.
        FlowCase{"length_256_wraps_to_0", K::fm, 1, long_song(), 7, 255, {}, 65, {"0 p1", "64 p0"}, 0},
        FlowCase{"later_cell_wins", K::fm, 2, {0, 1, 2}, 0, 0,
                 {{0, 3, 0, 0, 0, 0xC, 0x01}, {0, 3, 1, 0, 0, 0xC, 0x02}}, 5, {"0 p0", "4 p2"}, 2},
        // Pattern 64 of a four-track song starts at page (64 x 4) mod 256 = 0: pattern 0's bytes.
        FlowCase{"pattern_pages_wrap", K::fm, 4, {64, 1}, 0, 0, {}, 65, {"0 p0", "64 p1"}, 1},
        FlowCase{"speaker_C_and_F01", K::speaker, 1, {0, 1, 2}, 0, 0,
                 {{0, 2, 0, 0, 0, 0xC, 0x02}, {2, 4, 0, 0, 0, 0xF, 0x01}}, 9, {"0 p0", "3 p2", "8 p0"}, 0},
        FlowCase{"speaker_F00", K::speaker, 1, {0, 1}, 1, 0, {{0, 1, 0, 0, 0, 0xF, 0x00}}, 3, {"0 p0", "2 p1"}, 1},
        // A wider song on the speaker: the first track of each row, rows kept aligned.
        FlowCase{"speaker_plays_first_track", K::speaker, 3, {0, 1}, 0, 0,
                 {{0, 0, 1, 0x4A}, {0, 0, 2, 0x4B}, {1, 0, 1, 0x4A}, {1, 0, 2, 0x4B}}, 129,
                 {"0 p0", "64 p1", "128 p0"}, 0}),
    [](const ::testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

TEST(SequencerSpeed, FourTicksPerRowAtFirstAndCarriedIntoTheNextPlay) {
  TestSong plain;  // notes in rows 0 and 1
  plain.put({{0, 0, 0, 0x41}, {0, 1, 0, 0x42}});
  TestSong fast;
  fast.put({{0, 0, 0, 0x41, 0, 0xB, 0x02}});

  PlayRig rig;
  rig.start(plain, PlayerKind::fm);
  rig.run_ticks(6);
  rig.stop();
  EXPECT_EQ(patterns_heard(rig), (std::vector<std::string>{"0 p0", "4 p1"}));
  rig.forget_log();

  rig.start(fast, PlayerKind::speaker);
  rig.run_ticks(2);
  rig.stop();
  rig.forget_log();

  rig.start(plain, PlayerKind::fm);
  rig.run_ticks(6);
  rig.stop();
  EXPECT_EQ(patterns_heard(rig), (std::vector<std::string>{"0 p0", "2 p1"}));
}

TEST(SequencerStartStop, FmHardwareSteps) {
  for (bool stereo : {false, true}) {
    TestSong song;
    song.tracks = stereo ? 18 : 4;
    PlayRig rig;
    rig.start(song, PlayerKind::fm, 0x428F, stereo);
    EXPECT_EQ(rig.full_log(), (std::vector<std::string>{"install", "B8=00", "B7=00", "B6=00", "B5=00", "B4=00",
                                                         "B3=00", "B2=00", "B1=00", "B0=00", "rate=428F"}));
    rig.run_ticks(2);
    EXPECT_EQ(rig.full_log().back(), "ack");  // each tick ends by acknowledging itself
    rig.forget_log();
    rig.stop();
    EXPECT_EQ(rig.full_log(),
              (std::vector<std::string>{"restore", "rate=0000", "B8=00", "55=FF", "B7=00", "54=FF", "B6=00", "53=FF",
                                        "B5=00", "4D=FF", "B4=00", "4C=FF", "B3=00", "4B=FF", "B2=00", "45=FF", "B1=00",
                                        "44=FF", "B0=00", "43=FF"}));
  }
}

TEST(SequencerStartStop, SpeakerHardwareSteps) {
  TestSong song;
  PlayRig rig;
  rig.start(song, PlayerKind::speaker, 0x428F);
  EXPECT_EQ(rig.full_log(), (std::vector<std::string>{"install", "rate=428F", "off"}));
  rig.run_ticks(1);
  rig.forget_log();
  rig.stop();
  EXPECT_EQ(rig.full_log(), (std::vector<std::string>{"restore", "rate=0000", "off"}));
}

// Records each port operation with the number of holds in force when it came.
class HoldWatch final : public SoundPorts {
 public:
  int depth = 0;
  std::vector<std::string> ops;
  void hold_interrupts() override { ++depth; }
  void release_interrupts() override { --depth; }
  void install_tick_routine(TickRoutine*) override { note("install"); }
  void restore_timer_routine() override { note("restore"); }
  void set_timer_rate(uint16_t) override { note("rate"); }
  void acknowledge_tick() override { note("ack"); }
  void speaker_tone_mode() override { note("tone"); }
  void speaker_divisor(uint16_t) override { note("div"); }
  void speaker_on() override { note("on"); }
  void speaker_off() override { note("off"); }
  void opl_write(uint8_t, uint8_t, OplChip) override { note("opl"); }
  void set_opl_stereo(bool) override {}

 private:
  void note(const char* what) { ops.push_back(std::string(what) + (depth > 0 ? "" : " unheld")); }
};

TEST(SequencerStartStop, EveryPortOperationUnderHeldInterrupts) {
  TestSong song;
  song.put({{0, 0, 0, 0x41, 0, 0x0, 0x03}});
  song.write_orders();
  for (PlayerKind player : {PlayerKind::fm, PlayerKind::speaker}) {
    HoldWatch ports;
    Sequencer seq;
    if (player == PlayerKind::fm)
      start_fm_player(ports, seq, song.store(), 0, song.header(), 0, 0, 1, 0, 0, 0x428F, false);
    else
      start_speaker_player(ports, seq, song.store(), 0, song.header(), 0, 0, 1, 0, 0, 0x428F);
    EXPECT_EQ(ports.depth, 0);
    const size_t start_ops = ports.ops.size();
    seq.tick();  // the timer interrupt, called here without any hold
    EXPECT_EQ(ports.depth, 0);
    EXPECT_GT(ports.ops.size(), start_ops + 1);
    EXPECT_EQ(ports.ops.back(), "ack");
    EXPECT_EQ(player_position(ports, seq), 0);
    EXPECT_EQ(take_trigger(ports, seq, 0), 255);
    if (player == PlayerKind::fm)
      stop_fm_player(ports, seq);
    else
      stop_speaker_player(ports, seq);
    EXPECT_EQ(ports.depth, 0);
    for (const std::string& op : ports.ops) EXPECT_EQ(op.find("unheld"), std::string::npos) << op;
  }
}

// A file may give a song no tracks: the player starts, runs and stops, and sounds nothing.
TEST(SequencerStartStop, NoChannelsPlaysNothing) {
  for (PlayerKind player : {PlayerKind::fm, PlayerKind::speaker}) {
    TestSong song;
    song.tracks = 0;
    song.put({{0, 0, 0, 0x41}});
    PlayRig rig;
    rig.start(song, player);
    rig.run_ticks(300);
    rig.stop();
    EXPECT_TRUE(rig.tick_log().empty());
    EXPECT_EQ(take_trigger(rig.engine, rig.seq, 0), 0);
    const auto log = rig.full_log();
    EXPECT_EQ(log.front(), "install");
    EXPECT_EQ(std::count(log.begin(), log.end(), "ack"), 300);
  }
}

}  // namespace
}  // namespace nw::test
