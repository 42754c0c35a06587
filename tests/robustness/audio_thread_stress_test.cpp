// The audio device's thread renders while the main thread does everything it does to the sound
// stand-in, thousands of times over: note previews, players started and stopped, triggers and
// positions read. Built with ThreadSanitizer (make tsan) this shows any data race; in every build
// it shows that no stop is lost: after the last one every channel of both chips is keyed off.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editors/note_preview.h"
#include "platform/headless/headless_machine.h"
#include "playback/sequencer_render.h"
#include "playback/sound_ops.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// An 18-track song for the SB Pro with notes on every row and a new voice now and then.
void fill_song(Program& p) {
  p.session.voices = 9;
  p.session.device_choice = 2;
  start_song(p.song, p.session, 3);
  p.song.pattern_count = 2;
  p.song.song_length = 2;
  p.song.timer_divisor = 0x100F;
  p.song.song_header.at(order_list_offset + 1) = 1;
  for (int k = 1; k <= 4; ++k) {
    const uint16_t record = instrument_record_offset(k);
    p.song.song_header.at(record) = fm_voice_type;
    for (int i = 1; i < fm_voice_size; ++i) p.song.song_header.at(static_cast<uint16_t>(record + i)) = (k * 13 + i) & 0x3F;
  }
  for (int pattern = 0; pattern < 2; ++pattern)
    for (int row = 0; row < rows_per_pattern; ++row)
      for (int t = 0; t < 18; ++t) {
        const uint16_t at = cell_offset(18, pattern, row, t);
        p.song.pattern_store.at(at) = static_cast<uint8_t>(0x31 + (row + t) % 12);
        p.song.pattern_store.at(at + 1) = static_cast<uint8_t>(row % 8 == 0 ? 1 + t % 4 : 0);
        p.song.pattern_store.at(at + 2) = static_cast<uint8_t>((row + t) % 6);  // arpeggio, slides, steps, volume
        p.song.pattern_store.at(at + 3) = static_cast<uint8_t>(row * 3 + t);
      }
}

TEST(AudioThreadStress, PreviewsPlaysAndTriggersAgainstTheRenderThread) {
  HeadlessMachine machine;
  Program program(machine.machine());
  fill_song(program);
  AudioEngine& engine = machine.engine();

  std::atomic<bool> done{false};
  std::atomic<uint64_t> chunks{0};
  std::thread device([&] {
    std::vector<int16_t> out(2 * 64);
    while (!done.load()) {
      engine.render(out.data(), 64);
      chunks.fetch_add(1);
    }
  });

  constexpr int rounds = 2000;
  const uint8_t voice[fm_voice_size] = {fm_voice_type, 0x21, 0x10, 0xF2, 0x53, 0x06, 0x00, 0x21, 0x00, 0xF2, 0x74, 0x06, 0x00};
  uint64_t triggers_seen = 0;
  for (int round = 0; round < rounds; ++round) {
    if (round == rounds - 1) engine.set_recording(true);  // the last round and what follows it
    preview_on_fm(program, 0x30 + round % 40, round % 3 == 0 ? voice : nullptr);
    silence_fm_preview(program);
    PlayRequest request = play_request_for(program.song, program.session);
    request.start_position = round % 2;
    start_player(engine, program.sequencer, program.song.pattern_store, program.song.song_header, request);
    // Let the player run a few ticks while the screen side reads what it shares with it.
    const uint64_t until = chunks.load() + 2;
    while (chunks.load() < until) {
      for (int slot = 0; slot < max_channel_slots; ++slot) triggers_seen += take_trigger(engine, program.sequencer, slot) != 0;
      EXPECT_LT(player_position(engine, program.sequencer), 2);
      std::this_thread::yield();
    }
    (void)play_progress(engine, program.sequencer);
    stop_player(engine, program.sequencer);
  }

  // After the last stop the device goes on rendering; the tick must not run again.
  const uint64_t after_stop = chunks.load() + 200;
  while (chunks.load() < after_stop) std::this_thread::yield();
  done.store(true);
  device.join();

  EXPECT_GT(triggers_seen, 0u) << "the player never ran between start and stop";
  EXPECT_EQ(program.sequencer.kind, PlayerKind::none);
  // What each chip was last told: every channel keyed off and its carrier at full attenuation,
  // nothing from a tick after the stop.
  std::vector<PortEvent> log = engine.take_recording();
  size_t last_stop = 0;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].op == PortOp::restore_timer_routine) last_stop = i;
  ASSERT_GT(last_stop, 0u);
  std::array<std::array<int, 256>, 2> last_value;
  for (auto& chip : last_value) chip.fill(-1);
  for (size_t i = 0; i < log.size(); ++i) {
    const PortEvent& e = log[i];
    if (i > last_stop) EXPECT_FALSE(e.in_tick) << "the tick ran after the stop";
    if (e.op != PortOp::opl_write) continue;
    if (e.chip != OplChip::right) last_value[0][e.reg] = e.value;
    if (e.chip != OplChip::left) last_value[1][e.reg] = e.value;
  }
  for (int chip = 0; chip < 2; ++chip)
    for (int channel = 0; channel < 9; ++channel) {
      SCOPED_TRACE("chip " + std::to_string(chip) + ", channel " + std::to_string(channel));
      EXPECT_EQ(last_value[chip][0xB0 + channel] & 0x20, 0) << "still keyed on";
      EXPECT_EQ(last_value[chip][0x43 + operator_offsets[channel]] & 0x3F, 0x3F) << "carrier not attenuated";
    }
  // And what is heard: the releasing notes, 47 dB down at least, fade below -42 dB of full scale.
  std::vector<int16_t> tail(2 * 4800);
  engine.render(tail.data(), 4800);
  int loudest = 0;
  for (size_t i = tail.size() - 960; i < tail.size(); ++i) loudest = std::max(loudest, std::abs(int{tail[i]}));
  EXPECT_LE(loudest, 256) << "a channel still sounds after the last stop";
}

}  // namespace
}  // namespace nw
