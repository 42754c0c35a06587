/*
 * Turns pixels of one colour in a 320-wide frame back into characters by matching each cell's 3 x
 * 5 pattern against the font table.
 */
#include "support/screen_reader.h"

#include "screen/text.h"

namespace nw::test {

std::string read_text(const uint8_t* frame, int x, int y, int characters, uint8_t colour, int width_factor) {
  std::string text;
  for (int n = 0; n < characters; ++n) {
    const int cx = x + 4 * width_factor * n;
    Glyph seen{};
    // Each of the 5 rows samples 3 pixels spaced width_factor apart; the leftmost sets bit 4, so
    // at factor 2 only the first pixel of each widened column is looked at.
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < 3; ++k)
        if (frame[(y + r) * 320 + cx + k * width_factor] == colour) seen[r] |= static_cast<uint8_t>(4 >> k);
    char found = '?';
    if (seen == Glyph{}) {
      found = ' ';
    } else {
      // Prefer the characters the program writes: digits, upper case, then the rest.
      for (int pass = 0; pass < 2 && found == '?'; ++pass)
        for (int code = 1; code < 256; ++code) {
          // Pass 0 tries only digits and upper case, and pass 1 tries every other code, so a
          // pattern shared with another code reads as the preferred character.
          const bool preferred = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
          if (preferred == (pass == 0) && font_glyphs[code] == seen) {
            found = static_cast<char>(code);
            break;
          }
        }
    }
    text.push_back(found);
  }
  return text;
}

std::string read_trimmed(const uint8_t* frame, int x, int y, int characters, uint8_t colour, int width_factor) {
  std::string text = read_text(frame, x, y, characters, colour, width_factor);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace nw::test
