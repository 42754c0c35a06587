#pragma once
#include <array>
#include <cstdint>

#include "playback/sequencer.h"

namespace nw {

class Display;
struct Machine;
struct Palette;

// The fourteen meter bars of the main picture. Bar f (1..14) is painted only with palette entries
// 16f .. 16f + 15, so the bars are animated by rewriting those entries, never by drawing.
inline constexpr int channel_bar_count = 14;
inline constexpr int bar_entries = 16;
inline constexpr uint8_t bar_background_entry = 2;  // the purple the bars drain into

using FlashGradient = std::array<uint8_t, 48>;

// The bars a play animates: one per track, at most fourteen.
int bars_in_use(int tracks);
// The sequencer slot whose notes light bar f while `player` plays a song of `tracks` tracks, or -1
// when the bar shows nothing. Bar f shows track f - 1: the FM player puts the first track in the
// highest slot it uses, the speaker plays only the first track, in slot 0.
int bar_slot(PlayerKind player, int tracks, int bar);

// Lights bar f: its 16 entries take the colours of flash_gradient, bottom to top.
void flash_bar(Display& display, Palette& palette, const FlashGradient& gradient, int bar);
// One step of draining bar f: every entry takes the colour of the one above it, the top entry
// takes the background colour; all 16 entries are written to the DAC in index order.
void drain_bar(Display& display, Palette& palette, int bar);

// The update a play screen makes every two frames: each bar in use flashes when its channel
// started a note since the last update (the trigger is cleared as it is read, so several notes
// give one flash) and drains one step otherwise.
void update_channel_bars(Machine& machine, Sequencer& sequencer, Palette& palette, const FlashGradient& gradient,
                         int tracks, PlayerKind player);

// Sixteen times two retraces and one drain step of all fourteen bars: whatever they showed, they
// end in the background colour.
void fade_channel_bars(Display& display, Palette& palette);

}  // namespace nw
