#pragma once
// Small songs made in memory, a player driven through the audio engine, and its port log in a
// form a test can spell out: one string per operation, "tick what".
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_engine.h"
#include "playback/sequencer.h"
#include "playback/sequencer_render.h"
#include "song/buffer.h"
#include "song/song.h"
#include "song/song_layout.h"

namespace nw::test {

struct CellAt {
  int pattern = 0, row = 0, track = 0;
  uint8_t note = 0, instrument = 0, effect = 0, parameter = 0;
};

// A voice as an InstrumentRecord starts: the type byte, then the twelve register bytes.
using VoiceBytes = std::array<uint8_t, 13>;
inline constexpr VoiceBytes test_voice = {2, 0x21, 0x10, 0xF0, 0x77, 0x0E, 0x01, 0x31, 0x05, 0xF1, 0x67, 0x0C, 0x02};

struct TestSong {
  std::unique_ptr<Song> song = std::make_unique<Song>();
  int tracks = 1;
  std::vector<uint8_t> orders = {0};  // the song length is their count
  int restart = 0;
  int start_position = 0;

  Buffer& store() { return song->pattern_store; }
  Buffer& header() { return song->song_header; }
  void put(const CellAt& c) {
    const uint16_t at = cell_offset(tracks, c.pattern, c.row, c.track);
    store().at(at) = c.note;
    store().at(static_cast<uint16_t>(at + 1)) = c.instrument;
    store().at(static_cast<uint16_t>(at + 2)) = c.effect;
    store().at(static_cast<uint16_t>(at + 3)) = c.parameter;
  }
  void put(const std::vector<CellAt>& cells) {
    for (const CellAt& c : cells) put(c);
  }
  void voice(int instrument, const VoiceBytes& bytes) {
    for (int i = 0; i < 13; ++i)
      header().at(static_cast<uint16_t>(instrument_record_offset(instrument) + i)) = bytes[i];
  }
  void write_orders() {
    for (size_t p = 0; p < orders.size(); ++p) header().at(static_cast<uint16_t>(order_list_offset + p)) = orders[p];
  }
  PlayRequest request(PlayerKind player, uint16_t divisor, bool stereo = false) {
    write_orders();
    PlayRequest r;
    r.player = player;
    r.start_position = start_position;
    r.channels = tracks;
    r.last_position = static_cast<int>(orders.size()) - 1;
    r.restart_position = restart;
    r.tick_divisor = divisor;
    r.stereo = stereo;
    return r;
  }
};

inline std::string hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// "B0=31" for both chips, "L:B8=31" / "R:B0=31" for one; "div=11D1", "tone", "on", "off",
// "rate=428F", "install", "restore", "ack".
inline std::string describe(const PortEvent& e) {
  switch (e.op) {
    case PortOp::opl_write: {
      const std::string chip = e.chip == OplChip::left ? "L:" : e.chip == OplChip::right ? "R:" : "";
      return chip + hex(e.reg, 2) + "=" + hex(e.value, 2);
    }
    case PortOp::speaker_tone_mode: return "tone";
    case PortOp::speaker_divisor: return "div=" + hex(e.reg, 4);
    case PortOp::speaker_on: return "on";
    case PortOp::speaker_off: return "off";
    case PortOp::set_timer_rate: return "rate=" + hex(e.reg, 4);
    case PortOp::install_tick_routine: return "install";
    case PortOp::restore_timer_routine: return "restore";
    case PortOp::acknowledge_tick: return "ack";
  }
  return "?";
}

// The engine with a player on it, recording every port operation.
struct PlayRig {
  AudioEngine engine{48000};
  Sequencer seq;
  std::vector<PortEvent> events;

  PlayRig() { engine.set_recording(true); }

  void start(TestSong& song, PlayerKind player, uint16_t divisor = 0x100F, bool stereo = false) {
    start_player(engine, seq, song.store(), song.header(), song.request(player, divisor, stereo));
  }
  void stop() { stop_player(engine, seq); }
  // Renders until `count` ticks have run since the start.
  void run_ticks(uint64_t count) {
    int16_t frame[2 * 64];
    while (engine.ticks_since_install() < count) engine.render(frame, 1);
  }
  std::vector<PortEvent>& collected() {
    for (PortEvent& e : engine.take_recording()) events.push_back(e);
    return events;
  }
  void forget_log() {
    engine.take_recording();
    events.clear();
  }
  // What the tick wrote, acknowledgements left out: "tick what".
  std::vector<std::string> tick_log() {
    std::vector<std::string> lines;
    for (const PortEvent& e : collected())
      if (e.in_tick && e.op != PortOp::acknowledge_tick) lines.push_back(std::to_string(e.tick) + " " + describe(e));
    return lines;
  }
  // Every operation in order, without tick numbers.
  std::vector<std::string> full_log() {
    std::vector<std::string> lines;
    for (const PortEvent& e : collected()) lines.push_back(describe(e));
    return lines;
  }
};

}  // namespace nw::test

namespace nw::test {

// One row of a table of small songs and the tick log they must give.
struct LogCase {
  const char* name;
  PlayerKind player;
  int tracks;
  std::vector<CellAt> cells;
  uint64_t ticks;
  std::vector<std::string> expected;
  uint8_t ticks_per_row = 4;  // as a previous play left it
  std::vector<std::pair<int, VoiceBytes>> voices = {};
};

inline std::vector<std::string> play_case(const LogCase& c) {
  TestSong song;
  song.tracks = c.tracks;
  song.put(c.cells);
  for (const auto& [k, bytes] : c.voices) song.voice(k, bytes);
  PlayRig rig;
  rig.seq.player.ticks_per_row = c.ticks_per_row;
  rig.start(song, c.player);
  rig.run_ticks(c.ticks);
  return rig.tick_log();
}

// Names the cases of a parameterised table after their `name`.
inline std::string case_name(const ::testing::TestParamInfo<LogCase>& param) { return param.param.name; }

}  // namespace nw::test
