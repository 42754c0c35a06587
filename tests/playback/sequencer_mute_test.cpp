// Muted tracks as the chip and the speaker see them: register writes with their ticks, with the
// same song played muted and not.
#include <gtest/gtest.h>

#include "sequencer_test_support.h"

namespace nw::test {
namespace {

using K = PlayerKind;

constexpr uint8_t c4 = 0x41, e4 = 0x45, g4 = 0x48, c5 = 0x51;

TrackMutes muted(std::initializer_list<int> tracks) {
  TrackMutes m;
  for (int t : tracks) m = toggle_mute(m, t);
  return m;
}

bool is_key_on(const PortEvent& e) {
  return e.op == PortOp::opl_write && e.reg >= 0xB0 && e.reg <= 0xB8 && (e.value & 0x20) != 0;
}

// "tick channel" for every key-on the tick wrote.
std::vector<std::string> key_ons(const std::vector<PortEvent>& log) {
  std::vector<std::string> out;
  for (const PortEvent& e : log)
    if (e.in_tick && is_key_on(e)) out.push_back(std::to_string(e.tick) + " " + std::to_string(e.reg - 0xB0));
  return out;
}

// Every write the tick made to one FM channel's registers (frequency, key, operators, feedback).
std::vector<std::string> channel_writes(const std::vector<PortEvent>& log, int channel) {
  static constexpr std::array<uint8_t, 9> ops = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  std::vector<std::string> out;
  for (const PortEvent& e : log) {
    if (!e.in_tick || e.op != PortOp::opl_write) continue;
    const int low = e.reg & 0x1F, high = e.reg & 0xE0;
    const bool channel_reg = (e.reg >= 0xA0 && e.reg <= 0xC8) ? (e.reg & 0x0F) == channel
                                                                 : (low == ops[channel] || low == ops[channel] + 3) &&
                                                                       high >= 0x20 && high != 0xA0;
    if (channel_reg) out.push_back(std::to_string(e.tick) + " " + describe(e));
  }
  return out;
}

// Three tracks, track t on channel 2 - t. Track 0 also sets the speed (B02 on row 1) and jumps
// back to the start on row 12 (C01 from a one-position song): a muted track 0 must still do both.
TestSong three_tracks() {
  TestSong song;
  song.tracks = 3;
  song.put({{0, 0, 0, c4, 1}, {0, 1, 0, 0, 0, 0xB, 2}, {0, 2, 0, e4, 1}, {0, 4, 0, g4, 1}, {0, 12, 0, 0, 0, 0xC, 1},
            {0, 1, 1, e4, 1}, {0, 3, 1, g4, 1, 0x5, 0x20}, {0, 5, 1, c5, 1},
            {0, 0, 2, g4, 1, 0x0, 0x37}, {0, 6, 2, c4, 1}});
  song.voice(1, test_voice);
  return song;
}

std::vector<PortEvent> play_three_tracks(TrackMutes mutes, uint64_t ticks) {
  TestSong song = three_tracks();
  PlayRig rig;
  PlayRequest request = song.request(K::fm, 0x100F);
  request.mutes = mutes;
  start_player(rig.engine, rig.seq, song.store(), song.header(), request);
  rig.run_ticks(ticks);
  return rig.collected();
}

struct MuteCase {
  const char* name;
  std::vector<int> tracks;
};

void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

class MutedTracks : public ::testing::TestWithParam<MuteCase> {};

TEST_P(MutedTracks, WriteNoKeyOnWhileTheOthersPlayAtTheirTicks) {
  TrackMutes mutes;
  for (int t : GetParam().tracks) mutes = toggle_mute(mutes, t);
  constexpr uint64_t ticks = 60;  // past the jump back on row 12
  const std::vector<PortEvent> heard = play_three_tracks({}, ticks);
  const std::vector<PortEvent> with_mutes = play_three_tracks(mutes, ticks);

  std::vector<std::string> expected_key_ons;
  for (const std::string& k : key_ons(heard)) {
    const int track = 2 - (k.back() - '0');
    if (!is_muted(mutes, track)) expected_key_ons.push_back(k);
  }
  EXPECT_EQ(key_ons(with_mutes), expected_key_ons);
  // The song did play the muted tracks' notes when heard, so the test can fail.
  EXPECT_GT(key_ons(heard).size(), expected_key_ons.size());
  for (int track = 0; track < 3; ++track) {
    if (is_muted(mutes, track)) continue;
    EXPECT_EQ(channel_writes(with_mutes, 2 - track), channel_writes(heard, 2 - track)) << "track " << track;
  }
}

INSTANTIATE_TEST_SUITE_P(Sequencer, MutedTracks,
                         ::testing::Values(MuteCase{"first_track_with_speed_and_jump", {0}},
                                           MuteCase{"middle_track_with_volume", {1}},
                                           MuteCase{"arpeggio_track", {2}}, MuteCase{"two_tracks", {0, 2}},
                                           MuteCase{"all_tracks", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MutedTracks, KeyOffAtOnceAndBackOnlyAtTheNextNote) {
  // One track: a note with an arpeggio (written every tick, key bit and all) on row 0, the next
  // note on row 8, four ticks a row.
  TestSong song;
  song.put({{0, 0, 0, c4, 0, 0x0, 0x47}, {0, 8, 0, e4}});
  PlayRig rig;
  rig.start(song, K::fm);
  rig.run_ticks(6);
  rig.forget_log();
  set_track_mutes(rig.engine, rig.seq, muted({0}));
  // Keyed off at once, outside the tick.
  std::vector<std::string> at_mute;
  for (const PortEvent& e : rig.collected())
    if (!e.in_tick) at_mute.push_back(describe(e));
  EXPECT_EQ(at_mute, (std::vector<std::string>{"B0=00"}));

  rig.run_ticks(20);  // row 5: the row 0 note would still sound
  EXPECT_TRUE(key_ons(rig.collected()).empty());
  // The arpeggio still went out, without the key bit: the slot played on.
  EXPECT_FALSE(channel_writes(rig.collected(), 0).empty());
  rig.forget_log();
  set_track_mutes(rig.engine, rig.seq, {});
  EXPECT_TRUE(rig.collected().empty()) << "unmuting writes nothing by itself";
  rig.run_ticks(40);
  const std::vector<std::string> back = key_ons(rig.collected());
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "32 0") << "heard again from the row 8 note, not in the middle of the row 0 one";
}

TEST(MutedTracks, SoloThenAllTracksBack) {
  // Every track strikes a note on every row.
  TestSong song;
  song.tracks = 3;
  for (int row = 0; row < 16; ++row)
    for (int t = 0; t < 3; ++t) song.put(CellAt{0, row, t, static_cast<uint8_t>(c4 + t), 1});
  song.voice(1, test_voice);
  PlayRig rig;
  rig.seq.player.ticks_per_row = 2;
  TrackMutes mutes = toggle_solo({}, 1, 3);
  EXPECT_EQ(mutes, muted({0, 2}));
  PlayRequest request = song.request(K::fm, 0x100F);
  request.mutes = mutes;
  start_player(rig.engine, rig.seq, song.store(), song.header(), request);
  rig.run_ticks(8);
  EXPECT_EQ(key_ons(rig.collected()), (std::vector<std::string>{"0 1", "2 1", "4 1", "6 1"}));
  rig.forget_log();
  mutes = toggle_solo(mutes, 1, 3);
  EXPECT_EQ(mutes, TrackMutes{});
  set_track_mutes(rig.engine, rig.seq, mutes);
  rig.run_ticks(12);
  EXPECT_EQ(key_ons(rig.collected()), (std::vector<std::string>{"8 2", "8 1", "8 0", "10 2", "10 1", "10 0"}));
}

TEST(MutedTracks, LightNoBar) {
  TestSong song;
  song.tracks = 2;
  song.put({{0, 0, 0, c4}, {0, 0, 1, e4}});
  PlayRig rig;
  PlayRequest request = song.request(K::fm, 0x100F);
  request.mutes = muted({0});
  start_player(rig.engine, rig.seq, song.store(), song.header(), request);
  rig.run_ticks(2);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 1), 0) << "track 0, muted";
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 0), trigger_set) << "track 1";
}

struct SpeakerCase {
  const char* name;
  bool muted;
  bool heard;
};

void PrintTo(const SpeakerCase& c, std::ostream* os) { *os << c.name; }

class SpeakerTrack : public ::testing::TestWithParam<SpeakerCase> {};

TEST_P(SpeakerTrack, IsSilentWhenMuted) {
  // The speaker plays the first track of a two-track song.
  TestSong song;
  song.tracks = 2;
  song.put({{0, 0, 0, c4}, {0, 2, 0, g4}, {0, 1, 1, e4}});
  PlayRig rig;
  PlayRequest request = song.request(K::speaker, 0x100F);
  if (GetParam().muted) request.mutes = muted({0});
  start_player(rig.engine, rig.seq, song.store(), song.header(), request);
  double energy = 0;
  int16_t frame[2];
  while (rig.engine.ticks_since_install() < 16) {
    rig.engine.render(frame, 1);
    energy += static_cast<double>(frame[0]) * frame[0];
  }
  bool gate_on = false;
  for (const PortEvent& e : rig.collected()) gate_on |= e.op == PortOp::speaker_on;
  EXPECT_EQ(gate_on, GetParam().heard);
  EXPECT_EQ(energy > 0, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Sequencer, SpeakerTrack,
                         ::testing::Values(SpeakerCase{"heard", false, true}, SpeakerCase{"muted", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MutedTracks, MutingTheSpeakerWhilePlayingSwitchesItOff) {
  TestSong song;
  song.put({{0, 0, 0, c4}, {0, 4, 0, e4}});
  PlayRig rig;
  rig.start(song, K::speaker);
  rig.run_ticks(3);
  rig.forget_log();
  set_track_mutes(rig.engine, rig.seq, muted({0}));
  EXPECT_EQ(rig.full_log(), (std::vector<std::string>{"off"}));
  rig.forget_log();
  rig.run_ticks(24);
  for (const std::string& line : rig.full_log()) EXPECT_NE(line, "on");
}

}  // namespace
}  // namespace nw::test
