#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nw {

// The one font: 256 glyphs of 3 x 5 pixels. Each row is a number 0..7 whose bit 4 is the left
// column, 2 the middle and 1 the right; rows top to bottom.
using Glyph = std::array<uint8_t, 5>;
extern const std::array<Glyph, 256> font_glyphs;

// Draws text into a 320-wide frame (the screen, or a picture buffer) at (x, y): only set pixels are
// written, each stretched to width_factor pixels; a cell is 4 x width_factor pixels wide and 5
// high. Only the first 255 characters are drawn, a code 0 ends the text, and pixels that fall
// outside the 320 x 200 picture are clipped.
void draw_text(uint8_t* frame, std::string_view text, int x, int y, uint8_t colour, int width_factor);

// A number written without sign and left-padded with "0" to `width` characters.
std::string zero_padded(int value, int width, bool hexadecimal = false);

}  // namespace nw
