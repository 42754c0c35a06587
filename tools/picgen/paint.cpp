#include "picgen/paint.h"

#include <algorithm>
#include <array>
#include <memory>

#include "screen/primitives.h"
#include "screen/text.h"

namespace picgen {

void fill(Canvas& c, Rect r, uint8_t colour) {
  if (r.w > 0 && r.h > 0) nw::fill_screen_rect(c.pixels(), r.x, r.y, r.w, r.h, colour);
}

void hline(Canvas& c, int x0, int x1, int y, uint8_t colour) { fill(c, {x0, y, x1 - x0 + 1, 1}, colour); }

void vline(Canvas& c, int x, int y0, int y1, uint8_t colour) { fill(c, {x, y0, 1, y1 - y0 + 1}, colour); }

void bevel(Canvas& c, Rect r, uint8_t light, uint8_t dark) {
  // The shaded edges take both far corners, so a frame's light never touches a neighbour's edge.
  hline(c, r.x, r.right() - 1, r.y, light);
  vline(c, r.x, r.y, r.bottom() - 1, light);
  hline(c, r.x, r.right(), r.bottom(), dark);
  vline(c, r.right(), r.y, r.bottom(), dark);
}

void raised_panel(Canvas& c, Rect r) {
  fill(c, r, colour::purple);
  bevel(c, r, colour::light_purple, colour::black);
}

void framed_panel(Canvas& c, Rect r) {
  fill(c, r, colour::black);
  const Rect inner{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  fill(c, inner, colour::purple);
  bevel(c, inner, colour::light_purple, colour::dark_purple);
}

void sunken_field(Canvas& c, Rect field) {
  const Rect frame{field.x - 1, field.y - 1, field.w + 2, field.h + 2};
  bevel(c, frame, colour::dark_purple, colour::light_purple);
  fill(c, field, colour::purple);
}

void text(Canvas& c, std::string_view s, int x, int y, uint8_t colour, int width_factor) {
  nw::draw_text(c.pixels(), s, x, y, colour, width_factor);
}

void shadowed_text(Canvas& c, std::string_view s, int x, int y, uint8_t colour, uint8_t shadow, int width_factor) {
  text(c, s, x + 1, y + 1, shadow, width_factor);
  text(c, s, x, y, colour, width_factor);
}

int text_width(std::string_view s, int width_factor) {
  return s.empty() ? 0 : static_cast<int>(s.size()) * 4 * width_factor - width_factor;
}

void centred_text(Canvas& c, std::string_view s, Rect r, uint8_t colour, int width_factor) {
  text(c, s, r.x + (r.w - text_width(s, width_factor)) / 2, r.y + (r.h - 5) / 2, colour, width_factor);
}

void button(Canvas& c, Rect r, std::string_view label) {
  fill(c, r, colour::dark_purple);
  bevel(c, r, colour::light_purple, colour::black);
  const Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  // Centre on the face, rounding right: the bevel's dark edge sits there, so the gap looks even.
  text(c, label, face.x + (face.w - text_width(label) + 1) / 2, face.y + (face.h - 5 + 1) / 2, colour::white);
}

void arrow_button(Canvas& c, Rect r, Arrow direction) {
  fill(c, r, colour::dark_purple);
  bevel(c, r, colour::light_purple, colour::black);
  const Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  // The head is as wide as the face (an even width keeps it symmetric), the shaft about a third.
  const int head_w = face.w % 2 == 0 ? face.w : face.w - 1;
  // A face too short for the whole head gets a blunter one, so the shaft always shows.
  const int head_rows = std::min(head_w / 2, face.h - 2);
  const int shaft_w = std::max(2, head_w / 3 + (head_w / 3) % 2);
  const int shaft_rows = std::max(2, face.h - 2 - head_rows);
  const int total = head_rows + shaft_rows;
  const int top = face.y + (face.h - total) / 2;
  const int centre = face.x + face.w / 2;  // the head spans centre - k .. centre + k - 1
  for (int i = 0; i < total; ++i) {
    const int row = direction == Arrow::up ? i : total - 1 - i;
    const int half = i < head_rows ? i + 1 : shaft_w / 2;
    hline(c, centre - half, centre + half - 1, top + row, colour::white);
  }
}

int logo_width(std::string_view s, int scale_x) { return text_width(s) * scale_x; }

void logo_text(Canvas& c, std::string_view s, int x, int y, int scale_x, int scale_y, const uint8_t ramp[3]) {
  // The glyphs are drawn by the program's renderer into a scratch frame and then blown up.
  auto scratch = std::make_unique<std::array<uint8_t, 65536>>();
  nw::draw_text(scratch->data(), s, 0, 0, 1, 1);
  const int w = text_width(s);
  auto lit = [&](int gx, int gy) { return gx >= 0 && gy >= 0 && gx < w && gy < 5 && (*scratch)[gy * 320 + gx]; };
  for (int pass = 0; pass < 2; ++pass) {
    for (int gy = 0; gy < 5; ++gy) {
      for (int gx = 0; gx < w; ++gx) {
        if (!lit(gx, gy)) continue;
        const int bx = x + gx * scale_x, by = y + gy * scale_y;
        if (pass == 0) {  // the shadow under every block, two pixels off for big letters, one for small
          const int off = scale_y >= 3 ? 2 : 1;
          fill(c, {bx + off, by + off, scale_x, scale_y}, colour::black);
          continue;
        }
        for (int j = 0; j < scale_y; ++j) {
          // Lit from above: the top row of a block that has nothing above it catches the light,
          // the bottom row of one with nothing below falls into shade.
          uint8_t shade = ramp[1];
          if (j == 0 && !lit(gx, gy - 1)) shade = ramp[2];
          else if (j == scale_y - 1 && !lit(gx, gy + 1)) shade = ramp[0];
          hline(c, bx, bx + scale_x - 1, by + j, shade);
        }
      }
    }
  }
}

void vertical_text(Canvas& c, std::string_view s, int x, int y_bottom, uint8_t colour) {
  auto scratch = std::make_unique<std::array<uint8_t, 65536>>();
  nw::draw_text(scratch->data(), s, 0, 0, 1, 1);
  const int w = text_width(s);
  // Turning a quarter left: glyph column gx becomes row y_bottom - gx, glyph row gy becomes column x + gy.
  for (int gy = 0; gy < 5; ++gy)
    for (int gx = 0; gx < w; ++gx)
      if ((*scratch)[gy * 320 + gx]) c.at(x + gy, y_bottom - gx) = colour;
}

}  // namespace picgen
