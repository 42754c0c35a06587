#include "screen/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "screen/palette.h"

namespace nw {
namespace {

using Frame = std::array<uint8_t, 65536>;

// The drawn columns and rows of a frame: the bounding box of every pixel of `colour`.
struct Box {
  int left = 320, right = -1, top = 200, bottom = -1;
};
Box bounds(const Frame& f, uint8_t colour) {
  Box b;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (f[y * 320 + x] == colour) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The pixels of a cell as rows of '#' and '.'.
std::vector<std::string> picture(const Frame& f, int x, int y, int w, uint8_t colour) {
  std::vector<std::string> rows;
  for (int r = 0; r < 5; ++r) {
    std::string row;
    for (int c = 0; c < w; ++c) row += f[(y + r) * 320 + x + c] == colour ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawText, HotKeysCaptionEndsAtX37) {
  Frame f{};
  draw_text(f.data(), "HOT KEYS:", 2, 10, 12, 1);
  const Box b = bounds(f, 12);
  EXPECT_EQ(b.left, 2);
  // Nine cells of 4 pixels end at x 37; the last column of the last cell is spacing and the colon
  // sits in the middle column of its cell.
  EXPECT_EQ(b.right, 2 + 8 * 4 + 1);
  EXPECT_LE(b.right, 37);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, 14);
}

TEST(DrawText, GlyphsAsTheyLookOnScreen) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"A", {"###.", "#.#.", "###.", "#.#.", "#.#."}},
      {"q", {"###.", "#.#.", "###.", "..#.", "..#."}},  // lower case draws as upper case
      {"\x10", {"#...", "##..", "###.", "##..", "#..."}},  // triangle pointing right
      {"\x11", {"..#.", ".##.", "###.", ".##.", "..#."}},  // and left
      {"\xF8", {".#..", "#.#.", ".#..", "....", "...."}},  // the degree sign of "N°"
      {"\xDB", {"###.", "###.", "###.", "###.", "###."}},  // the full block
      {"\x7F", {".#..", "#.#.", "#.#.", "#.#.", "###."}},  // the house
      {"4", {"#...", "#...", "###.", "..#.", "..#."}},
      {" ", {"....", "....", "....", "....", "...."}},
      {"\x80", {"....", "....", "....", "....", "...."}},  // codes without a glyph draw nothing
  };
  for (const Case& c : cases) {
    Frame f{};
    draw_text(f.data(), c.text, 20, 30, 5, 1);
    EXPECT_EQ(picture(f, 20, 30, 4, 5), c.rows) << "code " << int(static_cast<uint8_t>(c.text[0]));
  }
}

TEST(DrawText, FactorTwoDoublesTheWidthAndKeepsFiveRows) {
  Frame one{}, two{};
  draw_text(one.data(), "NOTEWRIGHT 1.0", 0, 50, 12, 1);
  draw_text(two.data(), "NOTEWRIGHT 1.0", 0, 50, 12, 2);
  const Box b1 = bounds(one, 12), b2 = bounds(two, 12);
  EXPECT_EQ(b2.top, 50);
  EXPECT_EQ(b2.bottom, 54);
  EXPECT_EQ(b2.right + 1, 2 * (b1.right + 1));
  // Every pixel of factor 1 is a 2 x 1 bar at factor 2.
  for (int y = 50; y < 55; ++y)
    for (int x = 0; x < 56; ++x) {
      EXPECT_EQ(two[y * 320 + 2 * x], one[y * 320 + x]) << x << "," << y;
      EXPECT_EQ(two[y * 320 + 2 * x + 1], one[y * 320 + x]) << x << "," << y;
    }
}

TEST(DrawText, OnlyTheFirst255CharactersAreDrawn) {
  // 300 cells are far wider than the screen: starting at x -920, character k's cell is at
  // 4k - 920 (clipped where outside), so characters 230 to 254 land on x 0 to 98 and the 45
  // beyond them would go on from x 100.
  const std::string text(300, 'I');
  Frame f{};
  draw_text(f.data(), text, -920, 0, 12, 1);
  const Box b = bounds(f, 12);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 98);

  Frame g{};
  draw_text(g.data(), text.substr(0, 255), -920, 0, 12, 1);
  EXPECT_EQ(f, g);
}

TEST(DrawText, ACodeZeroEndsTheText) {
  Frame f{};
  draw_text(f.data(), std::string("AB\0CD", 5), 0, 0, 12, 1);
  Frame g{};
  draw_text(g.data(), "AB", 0, 0, 12, 1);
  EXPECT_EQ(f, g);
}

TEST(DrawText, BackgroundColourOverItselfErasesExactlyItsPixels) {
  Frame f{};
  for (size_t i = 0; i < 64000; ++i) f[i] = 2;
  f[35 * 320 + 41] = 7;  // inside the S's cell, where the S has no pixel: it must stay
  const Frame plain = f;
  draw_text(f.data(), "SONG_1", 40, 35, 12, 2);
  draw_text(f.data(), "SONG_1", 40, 35, 12, 2);  // twice in the same colour changes nothing more
  Frame once = plain;
  draw_text(once.data(), "SONG_1", 40, 35, 12, 2);
  EXPECT_EQ(f, once);
  draw_text(f.data(), "SONG_1", 40, 35, 2, 2);
  EXPECT_EQ(f, plain);
}

TEST(DrawText, SpaceAdvancesAndFactorZeroDrawsNothing) {
  Frame a{}, b{};
  draw_text(a.data(), " X", 10, 10, 12, 3);
  draw_text(b.data(), "X", 22, 10, 12, 3);
  EXPECT_EQ(a, b);
  Frame c{};
  draw_text(c.data(), "X", 10, 10, 12, 0);
  EXPECT_EQ(c, Frame{});
}

TEST(Palette, EntryGoesToTheCopyAndTheDisplay) {
  HeadlessMachine machine;
  Palette palette;
  set_palette_entry(machine, palette, 12, 63, 62, 61);
  EXPECT_EQ(palette.red[12], 63);
  EXPECT_EQ(palette.green[12], 62);
  EXPECT_EQ(palette.blue[12], 61);
  EXPECT_EQ(machine.dac()[36], 63);
  EXPECT_EQ(machine.dac()[37], 62);
  EXPECT_EQ(machine.dac()[38], 61);
  palette.red[3] = 10;
  program_palette_entry(machine, palette, 3);
  EXPECT_EQ(machine.dac()[9], 10);
}

}  // namespace
}  // namespace nw
