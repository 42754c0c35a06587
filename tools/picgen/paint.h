#pragma once
// The brushes the picture generator paints with: everything goes through the program's own
// rectangle operations and its 3 x 5 font, so the artwork is made of the same pixels the program
// draws at run time.
#include <cstdint>
#include <string_view>

#include "screen/screen_layout.h"
#include "song/buffer.h"

namespace picgen {

using nw::layout::Rect;

// Colours the artwork uses beyond the program's own (all from the first picture's palette).
namespace colour {
inline constexpr uint8_t black = 0, dark_purple = 1, purple = 2, light_purple = 3;
inline constexpr uint8_t dark_red = 4, red = 5, bright_red = 6;
inline constexpr uint8_t dark_green = 7, green = 8, bright_green = 9;
inline constexpr uint8_t dark_grey = 10, grey = 11, white = 12;
inline constexpr uint8_t dark_yellow = 13, yellow = 14, bright_yellow = 15;
// The five three-step ramps, darkest first.
inline constexpr uint8_t cyan = 240, magenta = 243, sea_green = 246, orange = 249, pink = 252;
}  // namespace colour

// A picture being painted: 320 x 200 bytes at the start of a 64 KB buffer.
struct Canvas {
  nw::Buffer& buffer;
  uint8_t* pixels() { return buffer.bytes.data(); }
  uint8_t& at(int x, int y) { return buffer.bytes[static_cast<size_t>(320 * y + x)]; }
};

void fill(Canvas& c, Rect r, uint8_t colour);
void hline(Canvas& c, int x0, int x1, int y, uint8_t colour);
void vline(Canvas& c, int x, int y0, int y1, uint8_t colour);
// A one-pixel edge: top and left in `light`, bottom and right (with the top-right and bottom-left
// corners) in `dark`.
void bevel(Canvas& c, Rect r, uint8_t light, uint8_t dark);
// A raised panel: light purple and black edges around a purple face.
void raised_panel(Canvas& c, Rect r);
// A panel with a black outline on the edge of `r`, a bevel inside it and a purple face. Two panels
// side by side may share their outline column.
void framed_panel(Canvas& c, Rect r);
// A field sunk into its panel: the frame lies one pixel around `field`, which is left purple.
void sunken_field(Canvas& c, Rect field);

void text(Canvas& c, std::string_view s, int x, int y, uint8_t colour, int width_factor = 1);
// Text with a one-pixel shadow to the lower right.
void shadowed_text(Canvas& c, std::string_view s, int x, int y, uint8_t colour, uint8_t shadow,
                   int width_factor = 1);
int text_width(std::string_view s, int width_factor = 1);  // the lit pixels' span, no trailing gap
// Text centred in a rectangle (vertically too, 5 rows high).
void centred_text(Canvas& c, std::string_view s, Rect r, uint8_t colour, int width_factor = 1);

// A button as the program presses it: the bevel on the edge of `r` (light purple above and left,
// black below and right), a dark purple face and a white label. XOR with 3 turns the face purple,
// the label yellow and the bevel round: the button lights up and sinks in.
void button(Canvas& c, Rect r, std::string_view label);
enum class Arrow { up, down };
// An arrow button: the bevel on the edge of `r` and an arrowhead centred on the face.
void arrow_button(Canvas& c, Rect r, Arrow direction);

// Big letters: the 3 x 5 glyphs scaled to scale_x x scale_y blocks. Each block is shaded from
// `ramp` (three colours, darkest first, lit from above) and the word casts a black shadow.
void logo_text(Canvas& c, std::string_view s, int x, int y, int scale_x, int scale_y, const uint8_t ramp[3]);
int logo_width(std::string_view s, int scale_x);

// Text running up the picture (turned a quarter left), its baseline at column x, starting at row
// y_bottom and going up: 4 rows per character, 5 columns wide.
void vertical_text(Canvas& c, std::string_view s, int x, int y_bottom, uint8_t colour);

}  // namespace picgen
