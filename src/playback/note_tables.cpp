/*
 * Builds the note lookup tables. A note's index packs the octave times 16 plus the semitone 0..11,
 * and the note number is that index plus one; slots 12..15 of each octave stay zero. The 128-entry
 * device tables hold speaker divisors and FM values. The sequencer copies are widened from them,
 * and the speaker copy has its two lowest notes changed. period_table and its two lookups convert
 * between note numbers and a five-octave list of periods.
 */
#include "playback/note_tables.h"

namespace nw {
namespace {

// One octave row of twelve values followed by the four unused zeros.
using Row = std::array<uint16_t, 12>;

constexpr std::array<Row, 8> speaker_rows = {{
    {0xFFFF, 0xFFFF, 0xFDFF, 0xEFA2, 0xE241, 0xD582, 0xC998, 0xBE3D, 0xB38A, 0xA97C, 0x9FF2, 0x96FC},
    {0x8E89, 0x8683, 0x7EF7, 0x77D9, 0x7121, 0x6AC7, 0x64C6, 0x5F1F, 0x59CA, 0x54BE, 0x4FFD, 0x4B7E},
    {0x4742, 0x4342, 0x3F7B, 0x3BEC, 0x388F, 0x3562, 0x3263, 0x2F8F, 0x2CE4, 0x2A5F, 0x27FE, 0x25C0},
    {0x23A1, 0x21A1, 0x1FBE, 0x1DF6, 0x1C48, 0x1AB1, 0x1932, 0x17C8, 0x1672, 0x1530, 0x13FF, 0x12E0},
    {0x11D1, 0x10D1, 0x0FDF, 0x0EFB, 0x0E24, 0x0D59, 0x0C99, 0x0BE4, 0x0B39, 0x0A98, 0x0A00, 0x0970},
    {0x08E8, 0x0868, 0x07F0, 0x077E, 0x0712, 0x06AC, 0x064C, 0x05F2, 0x059D, 0x054C, 0x050C, 0x04B8},
    {0x0474, 0x0434, 0x03F8, 0x03BF, 0x0382, 0x0356, 0x0326, 0x02F9, 0x02CE, 0x02A6, 0x0280, 0x025C},
    {0x023A, 0x021A, 0x01FC, 0x01DF, 0x01C4, 0x01AB, 0x0193, 0x017C, 0x0167, 0x0153, 0x0140, 0x012E},
}};

constexpr Row fm_fnumbers = {0x157, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA, 0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};

// Example: rows[2][3] lands at index 2 * 16 + 3 = 35, while indexes 12..15, 28..31 and so on stay
// zero.
constexpr DeviceTable spread(const std::array<Row, 8>& rows) {
  DeviceTable t{};
  for (int o = 0; o < 8; ++o)
    for (int s = 0; s < 12; ++s) t[o * 16 + s] = rows[o][s];
  return t;
}

// Each entry is the octave times 0x400 plus the semitone's F-number: octave 3, semitone 0 gives
// 0x0C00 + 0x157 = 0x0D57.
constexpr DeviceTable make_fm_table() {
  DeviceTable t{};
  for (int o = 0; o < 8; ++o)
    for (int s = 0; s < 12; ++s) t[o * 16 + s] = static_cast<uint16_t>(0x0400 * o + fm_fnumbers[s]);
  return t;
}

constexpr SequencerTable widen(const DeviceTable& t) {
  SequencerTable w{};
  // Copies the first 128 entries; because SequencerTable starts zeroed, any entries past those
  // stay zero.
  for (int i = 0; i < 128; ++i) w[i] = t[i];
  return w;
}

constexpr SequencerTable make_sequencer_speaker_table() {
  SequencerTable w = widen(spread(speaker_rows));
  // The player's copy was made apart from the editors' and differs in its two lowest notes.
  w[0] = 0xFEFF;
  w[1] = 0xFEFF;
  return w;
}

}  // namespace

const DeviceTable speaker_divisor_table = spread(speaker_rows);
const DeviceTable fm_frequency_table = make_fm_table();
const SequencerTable sequencer_speaker_table = make_sequencer_speaker_table();
const SequencerTable sequencer_fm_table = widen(make_fm_table());

const std::array<std::array<uint16_t, 12>, 5> period_table = {{
    {1712, 1616, 1525, 1440, 1357, 1281, 1209, 1141, 1077, 1017, 961, 907},
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    {107, 101, 95, 90, 85, 80, 76, 71, 67, 64, 60, 57},
}};

const std::array<uint8_t, 8> dropped_mod_effects = {3, 4, 5, 6, 7, 8, 9, 10};
const std::array<uint8_t, 11> dropped_mod_extended_effects = {3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15};

const std::array<const char*, 13> note_names = {"--", "C-", "C#", "D-", "D#", "E-", "F-",
                                                "F#", "G-", "G#", "A-", "A#", "B-"};

// Note numbers start at 1, so note 1 reads index 0. Note 0 or a note past 128 gives 0, and so do
// the unused slots: note 13 reads index 12, which is zero.
uint16_t speaker_value(int note) {
  const int i = note - 1;
  return i >= 0 && i < 128 ? speaker_divisor_table[i] : 0;
}

uint16_t fm_value(int note) {
  const int i = note - 1;
  return i >= 0 && i < 128 ? fm_frequency_table[i] : 0;
}

// A linear search that returns the first match, or 0 when the period is not listed. Example: 428
// sits at octave 2, semitone 0, which gives note 2 * 16 + 0 + 1 = 33.
uint8_t note_of_period(uint16_t period) {
  for (int o = 0; o < 5; ++o)
    for (int s = 0; s < 12; ++s)
      if (period_table[o][s] == period) return static_cast<uint8_t>(o * 16 + s + 1);
  return 0;
}

// Inverse of note_of_period: note 33 gives index 32, octave 2, semitone 0, so 428. Notes at
// semitone slots 12..15, or at octave 5 and up, give 0.
uint16_t period_of_note(uint8_t note) {
  if (note == 0) return 0;
  const int i = note - 1, o = i / 16, s = i % 16;
  return o < 5 && s < 12 ? period_table[o][s] : 0;
}

}  // namespace nw
