// What the player sounds like through the sound stand-in: tick times in samples, the two chips of
// a stereo song, and the same log whether the engine runs on an audio thread or offline.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <tuple>

#include "platform/headless/headless_machine.h"
#include "sequencer_test_support.h"

namespace nw::test {
namespace {

constexpr uint64_t pit_hz = 1193182;

// The output frame before which tick n runs: n x divisor x rate / 1193182, rounded half up.
uint64_t expected_tick_sample(uint64_t n, uint64_t divisor, uint64_t rate) {
  return (2 * n * divisor * rate + pit_hz) / (2 * pit_hz);
}

TEST(SequencerTiming, RowsStartOnTheirTickAndSample) {
  TestSong song;
  for (int row = 0; row < 64; ++row) song.put(CellAt{0, row, 0, 0x41});
  PlayRig rig;
  rig.start(song, PlayerKind::fm, 0x428F);
  rig.run_ticks(64 * 4);
  int row = 0;
  for (const PortEvent& e : rig.collected()) {
    if (!(e.in_tick && e.op == PortOp::opl_write && e.reg == 0xB0 && e.value == 0x00)) continue;
    EXPECT_EQ(e.tick, 4u * row) << "row " << row;
    EXPECT_EQ(e.sample, expected_tick_sample(4 * row, 0x428F, 48000)) << "row " << row;
    ++row;
  }
  EXPECT_EQ(row, 64);
}

double energy(const std::vector<int16_t>& audio, size_t begin_frame, size_t end_frame, int side) {
  double sum = 0;
  for (size_t f = begin_frame; f < end_frame; ++f) sum += std::abs(audio[2 * f + side]);
  return sum;
}

TEST(SequencerTiming, FirstSoundOfRow16AtItsSample) {
  TestSong song;
  song.voice(1, test_voice);
  song.put(CellAt{0, 16, 0, 0x41, 1});
  PlayRig rig;
  rig.start(song, PlayerKind::fm, 0x428F);
  const size_t onset = expected_tick_sample(64, 0x428F, 48000);
  std::vector<int16_t> audio((onset + 480) * 2);
  rig.engine.render(audio.data(), onset + 480);
  EXPECT_EQ(energy(audio, 0, onset, 0) + energy(audio, 0, onset, 1), 0.0);
  EXPECT_GT(energy(audio, onset, onset + 96, 0), 0.0);  // heard within 2 ms
}

// Eighteen tracks of an SB Pro song: the first nine on the left chip, the last nine on the right,
// each half numbered as a nine-track song (its first track on channel 8).
TEST(SequencerStereo, HalvesOnTheirChips) {
  const struct {
    int track;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"0 L:B8=00", "0 L:A8=57", "0 L:B8=31"}},
      {8, {"0 L:B0=00", "0 L:A0=57", "0 L:B0=31"}},
      {9, {"0 R:B8=00", "0 R:A8=57", "0 R:B8=31"}},
      {17, {"0 R:B0=00", "0 R:A0=57", "0 R:B0=31"}},
  };
  for (const auto& c : cases) {
    TestSong song;
    song.tracks = 18;
    song.put(CellAt{0, 0, c.track, 0x41});
    PlayRig rig;
    rig.start(song, PlayerKind::fm, 0x100F, true);
    rig.run_ticks(1);
    EXPECT_EQ(rig.tick_log(), c.expected) << "track " << c.track;
    EXPECT_EQ(take_trigger(rig.engine, rig.seq, 17 - c.track), 255) << "track " << c.track;
  }
}

TEST(SequencerStereo, HeardOnOneSideOnly) {
  for (int track : {0, 17}) {
    TestSong song;
    song.tracks = 18;
    song.voice(1, test_voice);
    for (int row = 0; row < 64; row += 8) song.put(CellAt{0, row, track, static_cast<uint8_t>(0x41 + row / 8), 1});
    PlayRig rig;
    rig.start(song, PlayerKind::fm, 0x428F, true);
    std::vector<int16_t> audio(48000 * 2);
    rig.engine.render(audio.data(), 48000);
    const double left = energy(audio, 0, 48000, 0), right = energy(audio, 0, 48000, 1);
    if (track == 0) {
      EXPECT_GT(left, 0.0);
      EXPECT_EQ(right, 0.0);
    } else {
      EXPECT_GT(right, 0.0);
      EXPECT_EQ(left, 0.0);
    }
    rig.stop();
  }
}

TEST(SequencerStereo, NineTracksOrFewerAreMono) {
  TestSong song;
  song.tracks = 9;
  song.voice(1, test_voice);
  song.put({{0, 0, 0, 0x41, 1}, {0, 4, 8, 0x45, 1}});
  PlayRig rig;
  rig.start(song, PlayerKind::fm, 0x428F, false);
  std::vector<int16_t> audio(24000 * 2);
  rig.engine.render(audio.data(), 24000);
  EXPECT_GT(energy(audio, 0, 24000, 0), 0.0);
  for (size_t f = 0; f < 24000; ++f) ASSERT_EQ(audio[2 * f], audio[2 * f + 1]) << "frame " << f;
  for (const PortEvent& e : rig.collected()) EXPECT_EQ(e.chip, OplChip::both);
}

// A song with a bit of everything, for comparing two runs.
void busy_song(TestSong& song) {
  song.tracks = 4;
  song.orders = {0, 1};
  song.voice(1, test_voice);
  for (int row = 0; row < 64; row += 2) {
    song.put(CellAt{0, row, row % 4, static_cast<uint8_t>(0x31 + row % 12), 1, 0x0, 0x03});
    song.put(CellAt{1, row, (row + 1) % 4, static_cast<uint8_t>(0x51 + row % 12), 1, 0x2, 0x04});
  }
  song.put({{0, 5, 3, 0, 0, 0xA, 0x03}, {1, 9, 2, 0, 0, 0x3, 0x10}, {1, 33, 0, 0, 0, 0xB, 0x03}});
}

using EventKey = std::tuple<uint64_t, uint64_t, PortOp, uint16_t, uint8_t, OplChip, bool>;
std::vector<EventKey> keys_before(const std::vector<PortEvent>& events, uint64_t sample) {
  std::vector<EventKey> keys;
  for (const PortEvent& e : events)
    if (e.sample < sample) keys.emplace_back(e.sample, e.tick, e.op, e.reg, e.value, e.chip, e.in_tick);
  return keys;
}

// The tick runs on the audio thread while the screen polls; offline it runs as the headless
// machine renders its frames. Both give the same writes at the same samples.
TEST(SequencerThreads, AudioThreadAndOfflineGiveTheSameLog) {
  constexpr size_t seconds_frames = 2 * 48000;
  TestSong song;
  busy_song(song);

  PlayRig live;
  live.start(song, PlayerKind::fm, 0x2000);
  std::atomic<bool> done = false;
  std::thread audio_thread([&] {
    std::vector<int16_t> buffer(256 * 2);
    for (size_t f = 0; f < seconds_frames; f += 256) live.engine.render(buffer.data(), 256);
    done = true;
  });
  int flashes = 0;
  while (!done) {
    player_position(live.engine, live.seq);
    for (int slot = 0; slot < 4; ++slot) flashes += take_trigger(live.engine, live.seq, slot) != 0;
  }
  audio_thread.join();
  EXPECT_GT(flashes, 0);

  HeadlessMachine machine;
  Sequencer seq;
  machine.engine().set_recording(true);
  const auto request = song.request(PlayerKind::fm, 0x2000);
  start_player(machine.machine().sound, seq, song.store(), song.header(), request);
  machine.advance_frames(2 * 70);

  const uint64_t common = std::min(live.engine.samples_rendered(), machine.engine().samples_rendered()) - 1;
  ASSERT_GT(common, 90000u);
  const auto offline = keys_before(machine.engine().take_recording(), common);
  EXPECT_GT(offline.size(), 500u);
  EXPECT_EQ(keys_before(live.collected(), common), offline);
}

}  // namespace
}  // namespace nw::test
