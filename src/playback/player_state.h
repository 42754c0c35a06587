#pragma once
#include <array>
#include <cstdint>

#include "platform/sound_ports.h"

namespace nw {

// The player's variables. One instance lives for the whole run: between plays it keeps
// play_position (the play screens read it after stopping) and ticks_per_row (only command B
// changes it, so a song starts at the speed the previous one left).
struct PlayerState {
  uint8_t play_position = 0;  // order-list index of the pattern being played
  uint8_t last_position = 0;  // highest position played before wrapping
  uint8_t play_restart = 0;   // taken after last_position and by F00
  uint8_t channels = 0;       // cells per row
  uint8_t ticks_per_row = 4;  // compared as signed: 0, 1 and 128..255 all read a row every tick
  uint8_t row = 0;            // 0..63
  uint8_t tick = 0;           // compared as signed; 0 = this tick reads a row
  uint16_t row_cursor = 0;    // PatternStore offset of the next cell to read
  uint16_t pattern_base = 0;
  uint16_t order_base = 0;    // the order list starts here in SongHeader
  uint16_t tick_divisor = 0;  // timer reload while playing
};

// One channel slot. Device values are 16-bit and wrap; the speaker's are PIT divisors, the FM
// player's block/F-number words. `slide` and `trigger` are not reset by a start: every note
// clears the slide, and the play screens clear the trigger as they read it.
struct ChannelState {
  uint8_t trigger = 0;           // 255 when a note started here since the screen last looked
  uint16_t base_value = 0;       // value of the last note started
  uint16_t current_value = 0;    // base_value moved by slides and steps
  uint16_t key_flags = 0;        // FM: high byte ORed into B0 (0x20 key on), low byte 1 = write pending
  int16_t arpeggio = 0;          // added to the output; its sign flips every tick
  int16_t slide = 0;             // added to current_value every tick
  uint8_t retrigger_period = 0;  // command A; 0 = none (yet the counter still wraps onto it)
  uint8_t retrigger_count = 0;
};

// A song for the SB Pro has two tracks per voice and so up to 18 tracks: one slot per track.
inline constexpr int max_channel_slots = 18;
inline constexpr int fm_channels_per_chip = 9;

inline constexpr uint16_t slot_start_value = 0x000F;
inline constexpr uint16_t fm_key_on_flags = 0x2000;  // key on, nothing pending
inline constexpr uint16_t fm_note_flags = 0x2001;    // key on, a write pending
inline constexpr uint16_t fm_word_mask = 0x1FFF;     // block and F-number, no key-on bit
inline constexpr uint8_t trigger_set = 255;

// Which chip and which of its nine channels a slot sounds on.
struct SlotRoute {
  uint8_t channel = 0;
  OplChip chip = OplChip::both;
};

}  // namespace nw
