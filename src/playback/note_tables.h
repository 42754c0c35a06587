#pragma once
#include <array>
#include <cstdint>

namespace nw {

// Note numbers: 0 = no note, otherwise octave * 16 + semitone (1 = C .. 12 = B). The device tables
// hold 16 entries per octave (the last four 0) for octaves 0..7 and are looked up at note - 1.

using DeviceTable = std::array<uint16_t, 128>;
using SequencerTable = std::array<uint16_t, 256>;  // 128 entries then 128 zeros: any note byte fits

// PIT channel-2 divisors. The editors' preview copy holds 0xFFFF for octave 0 C and C#.
extern const DeviceTable speaker_divisor_table;
// OPL2 block/F-number words (block in bits 10..12).
extern const DeviceTable fm_frequency_table;
// The sequencer's own copies; its speaker copy holds 0xFEFF for octave 0 C and C#.
extern const SequencerTable sequencer_speaker_table;
extern const SequencerTable sequencer_fm_table;

// Amiga periods, five octaves of twelve semitones, C to B.
extern const std::array<std::array<uint16_t, 12>, 5> period_table;
extern const std::array<uint8_t, 8> dropped_mod_effects;
extern const std::array<uint8_t, 11> dropped_mod_extended_effects;

// note_names[semitone]: "--", "C-", "C#", ... "B-".
extern const std::array<const char*, 13> note_names;

// Speaker and FM value of note n for the editors' preview: 0 when n - 1 is 128 or more.
// `in_range` tells whether the note lies inside the editors' 193-entry arrays (note bytes 0..192);
// a note beyond them is an index error, which callers report.
uint16_t speaker_value(int note);
uint16_t fm_value(int note);
inline bool preview_note_in_range(int note) { return note >= 0 && note <= 192; }

// Note of a MOD period: first match octave by octave, C to B; 0 when absent.
uint8_t note_of_period(uint16_t period);
// Period of a note for the module writer: 0 when the note is outside octaves 0..4 or semitones 1..12.
uint16_t period_of_note(uint8_t note);

}  // namespace nw
