/*
 * Keeps the program's palette copy and the display in step: one call writes an entry to both, the
 * other resends an entry already stored in the copy to the display.
 */
#include "screen/palette.h"

#include "platform/display.h"

namespace nw {

void set_palette_entry(Display& display, Palette& palette, uint8_t index, uint8_t red, uint8_t green,
                       uint8_t blue) {
  palette.red[index] = red;
  palette.green[index] = green;
  palette.blue[index] = blue;
  display.set_palette_entry(index, red, green, blue);
}

void program_palette_entry(Display& display, const Palette& palette, uint8_t index) {
  display.set_palette_entry(index, palette.red[index], palette.green[index], palette.blue[index]);
}

}  // namespace nw
