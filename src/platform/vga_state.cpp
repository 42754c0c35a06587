/*
 * Performs the mode set and the palette writes on the VGA state that backends show.
 */
#include "platform/vga_state.h"

#include <algorithm>

namespace nw {

void set_mode_13h(VgaState& vga) {
  vga.frame.fill(0);
  vga.dac.fill(0);
}

bool set_dac_entry(VgaState& vga, uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  const std::array<uint8_t, 3> entry = {static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                                        static_cast<uint8_t>(blue & 63)};
  // index*3 is at most 765, so the three components always fall inside the 768-byte DAC.
  const auto slot = vga.dac.begin() + index * 3;
  // An unchanged colour writes nothing and reports false, so no redraw is asked for.
  if (std::equal(entry.begin(), entry.end(), slot)) return false;
  std::copy(entry.begin(), entry.end(), slot);
  return true;
}

}  // namespace nw
