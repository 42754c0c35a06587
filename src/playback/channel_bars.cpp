/*
 * Maps a song's tracks onto the meter bars and animates them through the palette alone.
 * update_channel_bars finds each bar's sequencer slot with bar_slot, reads and clears that slot's
 * trigger, then flashes or drains the bar. fade_channel_bars drains all fourteen bars over sixteen
 * steps. drain_bar reads its colours back from the Palette it is given, so that Palette has to
 * hold what was last written to the bar's entries.
 */
#include "playback/channel_bars.h"

#include <algorithm>

#include "platform/display.h"
#include "screen/palette.h"
#include "platform/machine.h"

namespace nw {

int bars_in_use(int tracks) { return std::clamp(tracks, 0, channel_bar_count); }

int bar_slot(PlayerKind player, int tracks, int bar) {
  if (bar < 1 || bar > bars_in_use(tracks)) return -1;
  if (player == PlayerKind::speaker) return bar == 1 ? 0 : -1;
  // The FM player gives track t of a song with `played` tracks slot played - 1 - t.
  const int played = std::min(tracks, max_channel_slots);
  // Example: an FM song of 5 tracks gives played = 5, so bar 1 reads slot 4 and bar 5 reads slot
  // 0; update_channel_bars treats a negative result as a bar with no channel.
  return played - bar;
}

void flash_bar(Display& display, Palette& palette, const FlashGradient& gradient, int bar) {
  for (int k = 0; k < bar_entries; ++k) {
    set_palette_entry(display, palette, static_cast<uint8_t>(bar_entries * bar + k), gradient[3 * k],
                      gradient[3 * k + 1], gradient[3 * k + 2]);
  }
}

void drain_bar(Display& display, Palette& palette, int bar) {
  const int first = bar_entries * bar, top = first + bar_entries - 1;
  // Going upward, each entry copies the one above it before that one is overwritten.
  for (int c = first; c < top; ++c) {
    palette.red[c] = palette.red[c + 1];
    palette.green[c] = palette.green[c + 1];
    palette.blue[c] = palette.blue[c + 1];
  }
  palette.red[top] = palette.red[bar_background_entry];
  palette.green[top] = palette.green[bar_background_entry];
  palette.blue[top] = palette.blue[bar_background_entry];
  for (int c = first; c <= top; ++c) program_palette_entry(display, palette, static_cast<uint8_t>(c));
}

void update_channel_bars(Machine& machine, Sequencer& sequencer, Palette& palette, const FlashGradient& gradient,
                         int tracks, PlayerKind player) {
  const int bars = bars_in_use(tracks);
  for (int f = 1; f <= bars; ++f) {
    const int slot = bar_slot(player, tracks, f);
    // A bar without a slot never calls take_trigger, so it only drains.
    const uint8_t trigger = slot < 0 ? 0 : take_trigger(machine.sound, sequencer, slot);
    if (trigger != 0)
      flash_bar(machine.display, palette, gradient, f);
    else
      drain_bar(machine.display, palette, f);
  }
}

void fade_channel_bars(Display& display, Palette& palette) {
  for (int step = 0; step < bar_entries; ++step) {
    display.wait_retrace();
    display.wait_retrace();
    for (int f = 1; f <= channel_bar_count; ++f) drain_bar(display, palette, f);
  }
}

}  // namespace nw
