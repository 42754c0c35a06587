#pragma once
#include <array>
#include <cstdint>

namespace nw {

class Display;

// The program's copy of the palette, beside the hardware's: 6-bit red, green, blue per entry.
struct Palette {
  std::array<uint8_t, 256> red{}, green{}, blue{};
};

// Writes one entry to both the copy and the display (index to 0x3C8, then red, green, blue).
void set_palette_entry(Display& display, Palette& palette, uint8_t index, uint8_t red, uint8_t green,
                       uint8_t blue);
// Writes the copy's entry to the display.
void program_palette_entry(Display& display, const Palette& palette, uint8_t index);

}  // namespace nw
