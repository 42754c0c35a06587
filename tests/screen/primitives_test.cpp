/*
 * Checks the rectangle and block routines on 64 KiB buffers, most of them at the screen's stride
 * of 320: fill, XOR, OR, save, restore and copy of rectangles, wrapping past the buffer's last
 * byte, and fills and moves in units written low byte first. Screens are numbered so a byte
 * landing in the wrong place shows. A rectangle of width w, height h and stride s covers h runs of
 * w bytes, s bytes apart.
 */
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "song/buffer.h"

namespace nw {
namespace {

// A screen whose every byte says where it is, so a misplaced byte shows.
Buffer numbered_screen() {
  Buffer b;
  // Neighbours in a row differ by 7, and each new row adds 1 more. For example, i = 321 gives 2247
  // + 1 = 2248, which is 200 as a byte.
  for (size_t i = 0; i < b.bytes.size(); ++i) b.bytes[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return b;
}

TEST(Primitives, FillRectTouchesOnlyItsRectangle) {
  Buffer screen;
  // A 5 by 3 rectangle at (10, 20). The loop also checks a border of two pixels around it, which
  // must stay 0.
  fill_rect(screen.bytes.data(), screen_offset(10, 20), 5, 3, 320, 9);
  for (int y = 18; y < 25; ++y)
    for (int x = 8; x < 17; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
      EXPECT_EQ(screen.bytes[screen_offset(x, y)], inside ? 9 : 0) << x << "," << y;
    }
}

TEST(Primitives, XorWithThreeTwiceRestoresAndHighlightsPanelColours) {
  Buffer screen = numbered_screen();
  fill_rect(screen.bytes.data(), screen_offset(40, 40), 2, 1, 320, 2);
  fill_rect(screen.bytes.data(), screen_offset(42, 40), 2, 1, 320, 3);
  const Buffer before = screen;
  // XOR with 3 turns 2 into 1 and 3 into 0, and applying it a second time brings every byte back.
  xor_rect(screen.bytes.data(), screen_offset(40, 40), 30, 12, 320, 3);
  EXPECT_EQ(screen.bytes[screen_offset(40, 40)], 1);  // panel purple shows as 1 while pressed
  EXPECT_EQ(screen.bytes[screen_offset(42, 40)], 0);  // light purple as 0
  EXPECT_NE(screen.bytes, before.bytes);
  xor_rect(screen.bytes.data(), screen_offset(40, 40), 30, 12, 320, 3);
  EXPECT_EQ(screen.bytes, before.bytes);
}

TEST(Primitives, SaveRectReadsTheBottomRightCornerExactly) {
  const Buffer screen = numbered_screen();
  std::array<uint8_t, 88> saved{};
  // An 8 by 11 rectangle at (312, 189) ends at 199 * 320 + 319 = 63999, the screen's last byte, so
  // no read may run past it.
  save_rect(screen.bytes.data(), screen_offset(312, 189), saved.data(), 0, 8, 11, 320);
  for (int row = 0; row < 11; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(saved[row * 8 + col], screen.bytes[(189 + row) * 320 + 312 + col]) << row << "," << col;
  // The last byte is the screen's last pixel, (319, 199).
  EXPECT_EQ(saved[87], screen.bytes[63999]);
}

TEST(Primitives, SaveThenRestoreGivesTheScreenBackByteForByte) {
  Buffer screen = numbered_screen();
  const Buffer before = screen;
  Buffer scratch;
  save_rect(screen.bytes.data(), screen_offset(100, 60), scratch.bytes.data(), 0, 124, 81, 320);
  fill_rect(screen.bytes.data(), screen_offset(100, 60), 124, 81, 320, 0);
  restore_rect(scratch.bytes.data(), 0, screen.bytes.data(), screen_offset(100, 60), 124, 81, 320);
  EXPECT_EQ(screen.bytes, before.bytes);
}

TEST(Primitives, SaveRectOnAFourTrackPatternCollectsOneTrack) {
  // Four tracks: a row is 16 bytes, a cell 4. Each cell holds its row and track.
  Buffer store;
  const int tracks = 4, pattern = 2, track = 1;
  // A pattern holds 64 rows of 4 tracks of 4 bytes, that is 1024 bytes, so pattern 2 starts at
  // 2048.
  const uint16_t pattern_start = static_cast<uint16_t>(pattern * tracks * 256);
  for (int row = 0; row < 64; ++row)
    for (int t = 0; t < tracks; ++t)
      for (int b = 0; b < 4; ++b)
        store.at(static_cast<uint16_t>(pattern_start + row * tracks * 4 + t * 4 + b)) =
            static_cast<uint8_t>(row * 4 + b + t * 100);
  Buffer packed;
  // Starting at track 1's cell (2052), taking 4 bytes per row and stepping 16 bytes, gathers one
  // track into 256 packed bytes. Row 1, byte 0 becomes 4 + 100 = 104.
  save_rect(store.bytes.data(), static_cast<uint16_t>(pattern_start + track * 4), packed.bytes.data(), 0, 4, 64,
            tracks * 4);
  for (int row = 0; row < 64; ++row)
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(packed.bytes[row * 4 + b], static_cast<uint8_t>(row * 4 + b + track * 100)) << row;
  EXPECT_EQ(packed.bytes[256], 0);  // 256 bytes and no more
}

TEST(Primitives, OrRectLaysAPackedImageOverTheScreen) {
  Buffer screen;
  fill_rect(screen.bytes.data(), screen_offset(5, 5), 2, 2, 320, 0x10);
  const std::array<uint8_t, 4> image = {0x01, 0x00, 0xFF, 0x02};
  // Zero image bytes leave the screen as it is; every other image byte is ORed in, so 0x10 | 0x02
  // gives 0x12.
  or_rect(image.data(), 0, screen.bytes.data(), screen_offset(5, 5), 2, 2, 320);
  EXPECT_EQ(screen.bytes[screen_offset(5, 5)], 0x11);
  EXPECT_EQ(screen.bytes[screen_offset(6, 5)], 0x10);
  EXPECT_EQ(screen.bytes[screen_offset(5, 6)], 0xFF);
  EXPECT_EQ(screen.bytes[screen_offset(6, 6)], 0x12);
}

TEST(Primitives, CopyRectMovesARectangleBetweenBuffersAtTheSameStride) {
  const Buffer picture = numbered_screen();
  Buffer screen;
  // Source and target share stride 320. The far corner (223, 140) comes from (241, 80), and the
  // bytes just right of and below the rectangle stay 0.
  copy_rect(picture.bytes.data(), screen_offset(118, 0), screen.bytes.data(), screen_offset(100, 60), 124, 81, 320);
  EXPECT_EQ(screen.bytes[screen_offset(100, 60)], picture.bytes[screen_offset(118, 0)]);
  EXPECT_EQ(screen.bytes[screen_offset(223, 140)], picture.bytes[screen_offset(241, 80)]);
  EXPECT_EQ(screen.bytes[screen_offset(224, 140)], 0);
  EXPECT_EQ(screen.bytes[screen_offset(100, 141)], 0);
}

TEST(Primitives, RectanglesWrapAtTheEndOfTheBuffer) {
  Buffer store;
  // Offsets run modulo 65536: four bytes from 65534 land at 65534, 65535, 0 and 1.
  fill_rect(store.bytes.data(), 65534, 4, 1, 4, 7);
  EXPECT_EQ(store.bytes[65534], 7);
  EXPECT_EQ(store.bytes[65535], 7);
  EXPECT_EQ(store.bytes[0], 7);
  EXPECT_EQ(store.bytes[1], 7);
  EXPECT_EQ(store.bytes[2], 0);
}

TEST(Primitives, BlocksMoveAndFillInUnitsLowByteFirst) {
  Buffer store;
  // Three units of 4 bytes each, with 0x11 first, fill exactly 12 bytes; the 13th stays 0.
  fill_block(store.bytes.data(), 100, 0x44332211u, 3, 4);
  const std::vector<uint8_t> expected = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0};
  EXPECT_EQ(std::vector<uint8_t>(store.bytes.begin() + 100, store.bytes.begin() + 113), expected);
  // Two-byte units are stored EF BE, so word() reads 0xBEEF back at each one.
  fill_block(store.bytes.data(), 200, 0xBEEF, 2, 2);
  EXPECT_EQ(store.word(200), 0xBEEF);
  EXPECT_EQ(store.word(202), 0xBEEF);
  EXPECT_EQ(store.bytes[204], 0);

  Buffer copy;
  // Twelve bytes from 65532 fill 65532 to 65535 and then 0 to 7.
  copy_block(store.bytes.data(), 100, copy.bytes.data(), 65532, 3, 4);  // wraps past the end
  EXPECT_EQ(copy.bytes[65532], 0x11);
  EXPECT_EQ(copy.bytes[65535], 0x44);
  EXPECT_EQ(copy.bytes[0], 0x11);
  EXPECT_EQ(copy.bytes[7], 0x44);
  EXPECT_EQ(copy.bytes[8], 0);
}

TEST(Primitives, AWholeScreenMovesAsSixteenThousandUnits) {
  const Buffer picture = numbered_screen();
  Buffer screen;
  // 16000 units of 4 bytes are exactly the 64000 screen bytes, and byte 64000 stays untouched.
  copy_block(picture.bytes.data(), 0, screen.bytes.data(), 0, 16000, 4);
  EXPECT_TRUE(std::equal(screen.bytes.begin(), screen.bytes.begin() + 64000, picture.bytes.begin()));
  EXPECT_EQ(screen.bytes[64000], 0);
}

}  // namespace
}  // namespace nw
