#include "playback/note_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nw {
namespace {

// Equal temperament with A of octave 4 at 440 Hz; semitone 1 = C.
double note_hz(int octave, int semitone) { return 440.0 * std::pow(2.0, (octave * 12 + semitone - 1 - 57) / 12.0); }

bool has_a_pitch(int index) { return index < 128 && index % 16 < 12; }

TEST(NoteTables, SpeakerDivisorsFollowTheTemperedScale) {
  EXPECT_EQ(speaker_value(0x4A), 0x0A98);  // 1193182 / 440
  for (int i = 0; i < 128; ++i) {
    if (!has_a_pitch(i)) continue;
    const double exact = 1193182.0 / note_hz(i / 16, i % 16 + 1);
    // Notes below 18.2 Hz cannot be reached and are held at the longest count.
    if (exact > 0xFFFF)
      EXPECT_EQ(speaker_divisor_table[i], 0xFFFF) << i;
    else
      EXPECT_NEAR(speaker_divisor_table[i], exact, exact * 0.01) << i;
  }
}

TEST(NoteTables, FmWordsCarryOctaveAsBlockAndATemperedFNumber) {
  EXPECT_EQ(fm_value(0x01), 0x0157);
  EXPECT_EQ(fm_value(0x0C), 0x0287);
  EXPECT_EQ(fm_value(0x71), 0x1D57);
  EXPECT_EQ(fm_value(0x7C), 0x1E87);
  for (int i = 0; i < 128; ++i) {
    if (!has_a_pitch(i)) continue;
    const uint16_t word = fm_frequency_table[i];
    EXPECT_EQ(word >> 10, i / 16) << i;
    const double hz = 49716.0 * (word & 0x3FF) / std::pow(2.0, 20 - (word >> 10));
    EXPECT_NEAR(hz, note_hz(i / 16, i % 16 + 1), hz * 0.01) << i;
    EXPECT_EQ(word & 0x3FF, fm_frequency_table[i % 16] & 0x3FF) << i;  // the same F-number every octave
  }
}

TEST(NoteTables, NotesWithoutAPitchGiveZero) {
  // Low nibble 0 and 13..15 in every octave, and everything past the last octave.
  for (int note = 1; note <= 255; ++note) {
    const int low = note & 0x0F;
    const bool no_pitch = low == 0 || low >= 13;
    if (no_pitch || note > 0x80) {
      EXPECT_EQ(speaker_value(note), 0) << note;
      EXPECT_EQ(fm_value(note), 0) << note;
      EXPECT_EQ(sequencer_speaker_table[note - 1], 0) << note;
      EXPECT_EQ(sequencer_fm_table[note - 1], 0) << note;
    } else {
      EXPECT_NE(speaker_value(note), 0) << note;
      EXPECT_NE(fm_value(note), 0) << note;
    }
  }
  // Every note byte from 0x80 up is silent in the player, 0x80 itself by its nibble.
  for (int note = 0x80; note <= 0xFF; ++note) {
    EXPECT_EQ(sequencer_speaker_table[note - 1], 0) << note;
    EXPECT_EQ(sequencer_fm_table[note - 1], 0) << note;
  }
  EXPECT_EQ(speaker_value(0x1000), 0);
}

TEST(NoteTables, ThePlayersCopiesDifferOnlyInTheTwoLowestSpeakerNotes) {
  EXPECT_EQ(sequencer_speaker_table[0], 0xFEFF);
  EXPECT_EQ(sequencer_speaker_table[1], 0xFEFF);
  EXPECT_EQ(speaker_value(0x01), 0xFFFF);
  EXPECT_EQ(speaker_value(0x02), 0xFFFF);
  for (int i = 2; i < 128; ++i) EXPECT_EQ(sequencer_speaker_table[i], speaker_divisor_table[i]) << i;
  for (int i = 0; i < 128; ++i) EXPECT_EQ(sequencer_fm_table[i], fm_frequency_table[i]) << i;
}

TEST(NoteTables, ModPeriodsAndNotes) {
  struct Case {
    uint16_t period;
    uint8_t note;
  };
  for (const Case c : {Case{1712, 0x01}, Case{856, 0x11}, Case{57, 0x4C}, Case{855, 0}, Case{0, 0}, Case{1713, 0}})
    EXPECT_EQ(note_of_period(c.period), c.note) << c.period;
  // Every period names one note and that note gives the period back.
  for (int o = 0; o < 5; ++o)
    for (int s = 0; s < 12; ++s) {
      const uint8_t note = note_of_period(period_table[o][s]);
      EXPECT_EQ(note, o * 16 + s + 1);
      EXPECT_EQ(period_of_note(note), period_table[o][s]);
    }
  // Notes the module format cannot carry: octaves 5 up, the unused semitones, no note.
  for (const uint8_t note : {0x00, 0x0D, 0x10, 0x4D, 0x51, 0x7C, 0x80, 0xFF}) EXPECT_EQ(period_of_note(note), 0) << int{note};
  // Amiga periods halve with each octave.
  for (int o = 1; o < 5; ++o)
    for (int s = 0; s < 12; ++s) EXPECT_NEAR(period_table[o][s] * 2, period_table[o - 1][s], 2) << o << " " << s;
}

}  // namespace
}  // namespace nw
