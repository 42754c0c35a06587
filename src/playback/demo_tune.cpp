#include "playback/demo_tune.h"

#include "playback/note_tables.h"
#include "playback/sound_ops.h"

namespace nw {
namespace {

// Semitones as the note numbers count them.
enum : uint8_t { C = 1, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

constexpr uint8_t hold = 0;     // the note sounding goes on
constexpr uint8_t rest = 0xFF;  // the note sounding stops

constexpr uint8_t n(int octave, uint8_t semitone) { return static_cast<uint8_t>(octave * 16 + semitone); }

// FM channels: 0 melody, 1..3 chord, 4 bass. The speaker has its own line.
constexpr int melody_channel = 0, first_chord_channel = 1, bass_channel = 4, fm_channels = 5;

struct Row {
  std::array<uint8_t, fm_channels> fm;
  uint8_t speaker;
};

// fm_voice records: type 2, then operator 1's 0x20, 0x40, 0x60, 0x80, 0xC0, 0xE0 values and
// operator 2's 0x20, 0x40, 0x60, 0x80, (0xC0, never sent), 0xE0 values.
constexpr std::array<uint8_t, 13> lead_voice = {2, 0x21, 0x1A, 0xF4, 0x45, 0x0A, 0, 0x61, 0x00, 0xF3, 0x27, 0, 0};
constexpr std::array<uint8_t, 13> chord_voice = {2, 0x22, 0x20, 0xA3, 0x25, 0x01, 0, 0x21, 0x0C, 0x93, 0x25, 0, 0};
constexpr std::array<uint8_t, 13> bass_voice = {2, 0x01, 0x14, 0xF4, 0x46, 0x0C, 0, 0x01, 0x02, 0xF3, 0x56, 0, 0};

// Bar by bar: C, A minor, F, G, and C to close. A row is an eighth note.
constexpr Row piece[] = {
    // C
    {{n(4, G), n(4, C), n(4, E), n(4, G), n(2, C)}, n(6, C)},
    {{n(5, C), hold, hold, hold, hold}, hold},
    {{n(5, E), hold, hold, hold, hold}, n(5, G)},
    {{n(5, G), hold, hold, hold, hold}, hold},
    {{n(5, E), hold, hold, hold, n(2, G)}, n(5, E)},
    {{hold, hold, hold, hold, hold}, hold},
    {{n(5, C), hold, hold, hold, hold}, n(5, G)},
    {{hold, hold, hold, hold, hold}, hold},
    // A minor
    {{n(4, A), n(3, A), n(4, C), n(4, E), n(1, A)}, n(5, A)},
    {{n(5, C), hold, hold, hold, hold}, hold},
    {{n(5, E), hold, hold, hold, hold}, n(5, E)},
    {{n(5, A), hold, hold, hold, hold}, hold},
    {{n(5, G), hold, hold, hold, n(2, E)}, n(5, C)},
    {{hold, hold, hold, hold, hold}, hold},
    {{n(5, E), hold, hold, hold, hold}, n(5, E)},
    {{hold, hold, hold, hold, hold}, hold},
    // F
    {{n(4, F), n(3, F), n(3, A), n(4, C), n(1, F)}, n(5, F)},
    {{n(4, A), hold, hold, hold, hold}, hold},
    {{n(5, C), hold, hold, hold, hold}, n(5, C)},
    {{n(5, F), hold, hold, hold, hold}, hold},
    {{n(5, E), hold, hold, hold, n(2, C)}, n(4, A)},
    {{hold, hold, hold, hold, hold}, hold},
    {{n(5, D), hold, hold, hold, hold}, n(5, C)},
    {{n(5, C), hold, hold, hold, hold}, hold},
    // G
    {{n(4, B), n(3, G), n(3, B), n(4, D), n(1, G)}, n(5, G)},
    {{n(5, D), hold, hold, hold, hold}, hold},
    {{n(5, G), hold, hold, hold, hold}, n(5, D)},
    {{hold, hold, hold, hold, hold}, hold},
    {{n(5, F), hold, hold, hold, n(2, D)}, n(4, B)},
    {{hold, hold, hold, hold, hold}, hold},
    {{n(5, D), hold, hold, hold, hold}, n(5, D)},
    {{n(4, B), hold, hold, hold, hold}, hold},
    // C, held, then everything stops
    {{n(5, C), n(4, C), n(4, E), n(4, G), n(2, C)}, n(6, C)},
    {{hold, hold, hold, hold, hold}, hold},
    {{hold, hold, hold, hold, hold}, hold},
    {{hold, hold, hold, hold, hold}, hold},
    {{hold, hold, hold, hold, hold}, rest},
    {{hold, hold, hold, hold, hold}, hold},
    {{rest, rest, rest, rest, rest}, hold},
    {{hold, hold, hold, hold, hold}, hold},
};

constexpr int piece_rows = static_cast<int>(sizeof piece / sizeof piece[0]);

}  // namespace

int DemoTune::rows() { return piece_rows; }

void DemoTune::start() {
  InterruptsHeld held(ports_);
  prepare_chip_for_preview(ports_);
  load_voice(ports_, melody_channel, lead_voice.data());
  for (int c = first_chord_channel; c < bass_channel; ++c) load_voice(ports_, c, chord_voice.data());
  load_voice(ports_, bass_channel, bass_voice.data());
  row_ = 0;
  tick_in_row_ = 0;
  speaker_value_ = 0;
  finished_ = false;
  ports_.install_tick_routine(this);
  ports_.set_timer_rate(timer_divisor);
  ports_.speaker_off();
}

void DemoTune::stop() {
  InterruptsHeld held(ports_);
  ports_.restore_timer_routine();
  ports_.set_timer_rate(0);
  for (int c = 8; c >= 0; --c) silence_channel(ports_, c);
  ports_.speaker_off();
}

void DemoTune::play_row(int row) {
  const Row& r = piece[row];
  for (int c = 0; c < fm_channels; ++c) {
    if (r.fm[c] == hold) continue;
    // Key off first so that a note on a sounding channel is struck again.
    key_off(ports_, c);
    if (r.fm[c] != rest) set_frequency(ports_, c, fm_value(r.fm[c]), key_on_bits);
  }
  if (r.speaker == rest) {
    ports_.speaker_off();
  } else if (r.speaker != hold) {
    ports_.speaker_tone_mode();
    ports_.speaker_on();
    speaker_value_ = speaker_value(r.speaker);
  }
}

void DemoTune::tick() {
  if (!finished_) {
    if (tick_in_row_ == 0) play_row(row_);
    // As the speaker player does: the divisor is written on every tick.
    if (speaker_value_ != 0) ports_.speaker_divisor(speaker_value_);
    if (++tick_in_row_ == ticks_per_row) {
      tick_in_row_ = 0;
      finished_ = ++row_ == piece_rows;
    }
  }
  ports_.acknowledge_tick();
}

}  // namespace nw
