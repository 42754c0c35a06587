#pragma once
#include <cstdint>
#include <string>

namespace nw::test {

// Reads text back from a frame: for each 4 * factor-wide character cell at (x, y), the glyph whose
// pixels are exactly the pixels of `colour` in the cell's 3 x 5 grid (upper case and digits first).
// An empty cell reads as a space; a cell that matches no glyph reads as '?'. Lets tests check what
// the user sees ("428" in the SPEED box) rather than how it was drawn.
std::string read_text(const uint8_t* frame, int x, int y, int characters, uint8_t colour, int width_factor = 1);

// The same text with trailing spaces removed.
std::string read_trimmed(const uint8_t* frame, int x, int y, int characters, uint8_t colour, int width_factor = 1);

}  // namespace nw::test
