#pragma once
#include <cstdint>

#include "playback/sequencer.h"

// The pieces of the tick, shared by the files that make it up. Nothing here allocates, prints or
// takes a lock of its own: it all runs inside the timer interrupt.
namespace nw {

// PatternStore offset of the first cell of the pattern at play_position.
uint16_t pattern_start(const PlayerState& p, const Buffer& song_header);

// The four bytes of a cell as the row step reads them.
struct CellBytes {
  uint8_t note = 0;
  uint8_t instrument = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

// Row step: read every cell of the row, then move to the next row (and pattern).
void row_step(Sequencer& seq);
// Tick step: count the tick, move the pitch effects on and send the values out.
void tick_step(Sequencer& seq);
// Effect command 0..15 of a cell on slot `slot`.
void apply_effect(Sequencer& seq, int slot, uint8_t command, uint8_t parameter);

}  // namespace nw
