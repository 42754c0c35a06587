// The sequencer playing any song image: random PatternStore and SongHeader bytes, 0 to 18 tracks,
// any ticks_per_row, any positions, bases and divisor, every effect, for a few thousand ticks. It
// writes only registers an OPL2 has, on channels that exist, on the chips the song may use, and
// after the stop every channel is keyed off. Some inputs play through the real sound stand-in.
//
// Input: 16 bytes of settings, then the bytes of SongHeader from 0 and of PatternStore from 0;
// whatever the input leaves is filled from a generator seeded by settings bytes 12 to 15.
#include <array>

#include "fuzz_support.h"
#include "platform/audio/audio_engine.h"
#include "playback/sequencer.h"

using namespace nw;
using namespace nw::fuzz;

namespace {

bool is_opl2_register(uint8_t reg) {
  const auto operator_register = [](uint8_t r) { return (r & 0x1F) <= 0x15 && (r & 0x07) <= 5; };
  if (reg == 0x01 || reg == 0x02 || reg == 0x03 || reg == 0x04 || reg == 0x08 || reg == 0xBD) return true;
  if (reg >= 0x20 && reg < 0xA0) return operator_register(static_cast<uint8_t>(reg - 0x20));
  if ((reg >= 0xA0 && reg <= 0xA8) || (reg >= 0xB0 && reg <= 0xB8) || (reg >= 0xC0 && reg <= 0xC8)) return true;
  if (reg >= 0xE0 && reg <= 0xF5) return operator_register(static_cast<uint8_t>(reg - 0xE0));
  return false;
}

// Ports that check every operation the player makes and remember which channels are keyed on.
class CheckedPorts final : public SoundPorts {
 public:
  bool stereo = false;
  int held = 0;
  std::array<std::array<bool, 9>, 2> keyed{};  // [left, right][channel]

  void hold_interrupts() override { ++held; }
  void release_interrupts() override {
    NW_FUZZ_CHECK(held > 0);
    --held;
  }
  void install_tick_routine(TickRoutine*) override {}
  void restore_timer_routine() override {}
  void set_timer_rate(uint16_t) override {}
  void acknowledge_tick() override { NW_FUZZ_CHECK(held > 0); }
  void speaker_tone_mode() override {}
  void speaker_divisor(uint16_t) override {}
  void speaker_on() override {}
  void speaker_off() override {}
  void opl_write(uint8_t reg, uint8_t value, OplChip chip) override {
    NW_FUZZ_CHECK(held > 0);  // never while the tick could run in between
    NW_FUZZ_CHECK(is_opl2_register(reg));
    NW_FUZZ_CHECK(chip == OplChip::both || stereo);
    if (reg >= 0xB0 && reg <= 0xB8) {
      const bool on = (value & 0x20) != 0;
      if (chip != OplChip::right) keyed[0][reg - 0xB0] = on;
      if (chip != OplChip::left) keyed[1][reg - 0xB0] = on;
    }
  }
  void set_opl_stereo(bool on) override { stereo = on; }
};

struct PlayInput {
  int channels, start, last, restart, pattern_base, header_base;
  uint8_t ticks_per_row;
  uint16_t divisor;
  bool speaker, stereo, real_engine;
  uint32_t seed;
};

PlayInput read_play_input(const uint8_t* d) {
  return PlayInput{d[0] % 19, d[2], d[3], d[4], d[8] | d[9] << 8, d[10] | d[11] << 8, d[1],
                  static_cast<uint16_t>(d[5] | d[6] << 8), (d[7] & 1) != 0, (d[7] & 2) != 0,
                  (d[7] & 0xF0) == 0xF0, static_cast<uint32_t>(d[12] | d[13] << 8 | d[14] << 16 | d[15] << 24)};
}

void fill_store(Buffer& b, const uint8_t* data, size_t size, uint32_t seed) {
  uint32_t x = seed ^ 0x9E3779B9u;
  for (size_t i = 0; i < b.bytes.size(); ++i) {
    x = x * 1664525u + 1013904223u;
    b.bytes[i] = i < size ? data[i] : static_cast<uint8_t>(x >> 24);
  }
}

void start(SoundPorts& ports, Sequencer& seq, const Buffer& patterns, const Buffer& header, const PlayInput& s) {
  if (s.speaker)
    start_speaker_player(ports, seq, patterns, s.pattern_base, header, s.header_base, s.start, s.channels, s.last,
                         s.restart, s.divisor);
  else
    start_fm_player(ports, seq, patterns, s.pattern_base, header, s.header_base, s.start, s.channels, s.last,
                    s.restart, s.divisor, s.stereo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  const PlayInput s = read_play_input(data);
  static Song* stores = new Song;
  const size_t rest = size - 16;
  const size_t header_bytes = std::min<size_t>(rest, 4372);
  fill_store(stores->song_header, data + 16, header_bytes, s.seed);
  fill_store(stores->pattern_store, data + 16 + header_bytes, rest - header_bytes, ~s.seed);

  static Sequencer* seq = new Sequencer;
  seq->player.ticks_per_row = s.ticks_per_row;  // only command B sets it: a play starts at the last speed

  if (s.real_engine) {
    // The real stand-in at a low rate: the chips see every write, the clock runs every tick.
    static AudioEngine* engine = new AudioEngine(4000);
    start(*engine, *seq, stores->pattern_store, stores->song_header, s);
    std::array<int16_t, 2 * 256> out;
    for (int i = 0; i < 8; ++i) engine->render(out.data(), 256);
    stop_fm_player(*engine, *seq);
    stop_speaker_player(*engine, *seq);
    NW_FUZZ_CHECK(seq->kind == PlayerKind::none);
    return 0;
  }

  CheckedPorts ports;
  start(ports, *seq, stores->pattern_store, stores->song_header, s);
  for (int t = 0; t < 2000; ++t) {
    seq->tick();
    NW_FUZZ_CHECK(ports.held == 0);
    NW_FUZZ_CHECK(seq->player.row < 64);
    NW_FUZZ_CHECK(seq->progress.ticks == static_cast<uint64_t>(t) + 1);
  }
  if (s.speaker) {
    stop_speaker_player(ports, *seq);
  } else {
    stop_fm_player(ports, *seq);
    for (const auto& chip : ports.keyed)
      for (bool on : chip) NW_FUZZ_CHECK(!on);
  }
  return 0;
}
