/*
 * Builds the 3 x 5 font table at compile time and renders strings and zero-padded numbers with it.
 * Only the codes listed in the table get pixels; every other code keeps an all-blank glyph, and
 * lower-case letters reuse their upper-case rows. draw_text reads each glyph row bit by bit from
 * the left column and widens each set bit. Text drawn again at the same place in a background
 * colour therefore erases exactly what it drew.
 */
#include "screen/text.h"

#include <cstdio>
#include <utility>

namespace nw {
namespace {

constexpr std::pair<int, Glyph> drawn_glyphs[] = {
    {10, {7, 7, 7, 7, 7}},  {16, {4, 6, 7, 6, 4}},  {17, {1, 3, 7, 3, 1}},  {33, {2, 2, 2, 0, 2}},
    {34, {5, 5, 0, 0, 0}},  {35, {2, 7, 2, 7, 2}},  {36, {3, 6, 2, 3, 6}},  {37, {5, 1, 2, 4, 5}},
    {38, {2, 5, 2, 5, 3}},  {39, {2, 2, 4, 0, 0}},  {40, {3, 4, 4, 4, 3}},  {41, {6, 1, 1, 1, 6}},
    {42, {5, 2, 7, 2, 5}},  {43, {2, 2, 7, 2, 2}},  {44, {0, 0, 2, 2, 4}},  {45, {0, 0, 7, 0, 0}},
    {46, {0, 0, 0, 0, 2}},  {47, {1, 1, 2, 4, 4}},  {48, {7, 5, 5, 5, 7}},  {49, {2, 6, 2, 2, 7}},
    {50, {7, 1, 7, 4, 7}},  {51, {7, 1, 3, 1, 7}},  {52, {4, 4, 7, 1, 1}},  {53, {7, 4, 7, 1, 7}},
    {54, {7, 4, 7, 5, 7}},  {55, {7, 1, 1, 1, 1}},  {56, {7, 5, 7, 5, 7}},  {57, {7, 5, 7, 1, 7}},
    {58, {0, 2, 0, 2, 0}},  {59, {2, 0, 2, 2, 4}},  {60, {1, 2, 4, 2, 1}},  {61, {0, 7, 0, 7, 0}},
    {62, {4, 2, 1, 2, 4}},  {63, {2, 5, 1, 2, 2}},  {64, {3, 4, 6, 5, 7}},  {65, {7, 5, 7, 5, 5}},
    {66, {6, 5, 6, 5, 6}},  {67, {7, 4, 4, 4, 7}},  {68, {6, 5, 5, 5, 6}},  {69, {7, 4, 6, 4, 7}},
    {70, {7, 4, 6, 4, 4}},  {71, {7, 4, 4, 5, 7}},  {72, {5, 5, 7, 5, 5}},  {73, {7, 2, 2, 2, 7}},
    {74, {1, 1, 1, 5, 7}},  {75, {5, 5, 6, 5, 5}},  {76, {4, 4, 4, 4, 7}},  {77, {5, 7, 5, 5, 5}},
    {78, {7, 5, 5, 5, 5}},  {79, {2, 5, 5, 5, 2}},  {80, {7, 5, 7, 4, 4}},  {81, {7, 5, 7, 1, 1}},
    {82, {7, 5, 6, 5, 5}},  {83, {3, 4, 2, 1, 6}},  {84, {7, 2, 2, 2, 2}},  {85, {5, 5, 5, 5, 7}},
    {86, {5, 5, 5, 5, 2}},  {87, {5, 5, 5, 7, 5}},  {88, {5, 5, 2, 5, 5}},  {89, {5, 5, 7, 2, 2}},
    {90, {7, 1, 2, 4, 7}},  {91, {6, 4, 4, 4, 6}},  {92, {4, 4, 2, 1, 1}},  {93, {3, 1, 1, 1, 3}},
    {94, {2, 5, 0, 0, 0}},  {95, {0, 0, 0, 0, 7}},  {96, {2, 2, 1, 0, 0}},  {123, {3, 2, 4, 2, 3}},
    {124, {2, 2, 2, 2, 2}}, {125, {6, 2, 1, 2, 6}}, {126, {5, 2, 0, 0, 0}}, {127, {2, 5, 5, 5, 7}},
    {219, {7, 7, 7, 7, 7}}, {248, {2, 5, 2, 0, 0}},
};

constexpr std::array<Glyph, 256> build_font() {
  std::array<Glyph, 256> font{};
  for (const auto& [code, glyph] : drawn_glyphs) font[code] = glyph;
  for (int c = 'a'; c <= 'z'; ++c) font[c] = font[c - 'a' + 'A'];  // lower case draws as upper case
  return font;
}

}  // namespace

const std::array<Glyph, 256> font_glyphs = build_font();

void draw_text(uint8_t* frame, std::string_view text, int x, int y, uint8_t colour, int width_factor) {
  if (width_factor <= 0) return;
  const size_t count = text.size() < 255 ? text.size() : 255;
  int cx = x;
  for (size_t n = 0; n < count; ++n) {
    const auto code = static_cast<uint8_t>(text[n]);
    if (code == 0) break;
    const Glyph& glyph = font_glyphs[code];
    for (int r = 0; r < 5; ++r) {
      const int py = y + r;
      // Rows outside 0..199 are skipped, but the rest of the glyph is still drawn, so text partly
      // above the screen still shows its lower rows.
      if (py < 0 || py >= 200) continue;
      for (int k = 0; k < 3; ++k) {
        // The mask 4 >> k picks bit 4, then 2, then 1 for columns k = 0, 1 and 2; a row value of 5
        // sets the left and right columns.
        if ((glyph[r] & (4 >> k)) == 0) continue;
        for (int i = 0; i < width_factor; ++i) {
          const int px = cx + k * width_factor + i;
          if (px >= 0 && px < 320) frame[py * 320 + px] = colour;
        }
      }
    }
    // The pen always moves four widened columns, blank glyphs included, so with width_factor 2
    // each character moves it 8 pixels.
    cx += 4 * width_factor;
  }
}

std::string zero_padded(int value, int width, bool hexadecimal) {
  char digits[16];
  // A negative value is written by its magnitude, so -42 with width 4 becomes 0042; text already
  // longer than width is kept whole.
  std::snprintf(digits, sizeof digits, hexadecimal ? "%X" : "%u", static_cast<unsigned>(value < 0 ? -value : value));
  std::string text(digits);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

}  // namespace nw
