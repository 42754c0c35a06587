#include "platform/vga_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nw {
namespace {

TEST(VgaState, DacEntriesKeepSixBitsAndSayWhenTheyChanged) {
  struct Case {
    uint8_t index, red, green, blue;  // as written to the DAC, in this order
    uint8_t kept_red, kept_green, kept_blue;
    bool changed;
  };
  const Case cases[] = {
      {7, 63, 0, 32, 63, 0, 32, true},
      {7, 63, 0, 32, 63, 0, 32, false},     // the same colour again
      {7, 127, 64, 255, 63, 0, 63, true},   // the top two bits never reach the DAC
      {7, 63, 0, 63, 63, 0, 63, false},     // so this is the colour it already has
      {255, 1, 2, 3, 1, 2, 3, true},        // the last entry, bytes 765 to 767
      {0, 0, 0, 0, 0, 0, 0, false},         // entries start black
  };
  VgaState vga;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << int{c.index} << " set to " << int{c.red} << ", " << int{c.green}
                                    << ", " << int{c.blue});
    EXPECT_EQ(set_dac_entry(vga, c.index, c.red, c.green, c.blue), c.changed);
    EXPECT_EQ(vga.dac[c.index * 3], c.kept_red);
    EXPECT_EQ(vga.dac[c.index * 3 + 1], c.kept_green);
    EXPECT_EQ(vga.dac[c.index * 3 + 2], c.kept_blue);
  }
  // The neighbours of the entries written are untouched.
  for (int i : {6 * 3 + 2, 8 * 3, 254 * 3 + 2}) EXPECT_EQ(vga.dac[i], 0) << "byte " << i;
}

TEST(VgaState, Mode13hClearsTheWholeFrameAndBlackensThePalette) {
  VgaState vga;
  vga.frame.fill(5);  // bytes past the screen too: the 16-bit offsets reach them
  vga.dac.fill(40);
  set_mode_13h(vga);
  EXPECT_TRUE(std::ranges::all_of(vga.frame, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::ranges::all_of(vga.dac, [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace nw
