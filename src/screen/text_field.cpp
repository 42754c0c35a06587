/*
 * Runs a blocking one-line text editor on the screen. It draws the prompt and the current text
 * with an underscore cursor, then reads keys until Enter or Escape. The pixel column of the
 * cursor, c, is kept in step with the string's length.
 */
#include <string>

#include "platform/keyboard.h"
#include "platform/letters.h"
#include "screen/input.h"
#include "screen/text.h"
#include "platform/display.h"

namespace nw {

void edit_text_field(Ui ui, const std::string& prompt, std::string& text, int x, int y, uint8_t colour,
                     uint8_t background, int width_factor, int max_length) {
  uint8_t* screen = ui.machine.display.frame_buffer();
  const int cell = 4 * width_factor;
  draw_text(screen, prompt, x, y, colour, width_factor);
  const int x1 = x + cell * static_cast<int>(prompt.size());
  const int right_limit = x1 + cell * max_length;
  int c = x1 + cell * static_cast<int>(text.size());
  draw_text(screen, text + "_", x1, y, colour, width_factor);

  for (;;) {
    std::string k;
    while (k.empty()) k = ui.machine.keyboard.read_key();
    const auto ch = static_cast<unsigned char>(upper_case(k[0]));

    if (ch == key::backspace) {
      c -= cell;
      if (c < x1) {  // the text is empty: the cursor stays
        c = x1;
        continue;
      }
      // Drawing the character and the cursor in the background colour erases exactly their pixels.
      draw_text(screen, text.substr(text.size() - 1) + "_", c, y, background, width_factor);
      draw_text(screen, "_", c, y, colour, width_factor);
      text.pop_back();
    } else if (ch == key::escape) {
      // Escape empties the string, but only the cursor is erased; the typed characters stay drawn
      // on the screen.
      draw_text(screen, "_", c, y, background, width_factor);
      text.clear();
      return;
    } else if (ch == key::enter) {
      draw_text(screen, "_", c, y, background, width_factor);
      return;
    } else if (ch > 31 && c < right_limit) {
      text.push_back(static_cast<char>(ch));
      draw_text(screen, "_", c, y, background, width_factor);
      draw_text(screen, std::string(1, static_cast<char>(ch)) + "_", c, y, colour, width_factor);
      c += cell;
    }
  }
}

}  // namespace nw
