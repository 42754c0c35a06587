/*
 * Draws text into a blank 320-wide frame and checks that read_text returns it, at width factors 1
 * and 2.
 */
#include "support/screen_reader.h"

#include <gtest/gtest.h>

#include <array>

#include "screen/text.h"

namespace nw::test {
namespace {

TEST(ScreenReader, ReadsBackWhatDrawTextDrew) {
  // 65536 zeroed bytes cover the 320 x 200 frame.
  std::array<uint8_t, 65536> frame{};
  draw_text(frame.data(), "SPEED 428 C#4 -", 10, 20, 12, 1);
  draw_text(frame.data(), "SONG", 43, 101, 12, 2);
  EXPECT_EQ(read_text(frame.data(), 10, 20, 15, 12), "SPEED 428 C#4 -");
  EXPECT_EQ(read_trimmed(frame.data(), 43, 101, 20, 12, 2), "SONG");
  EXPECT_EQ(read_text(frame.data(), 10, 20, 3, 7), "   ");  // another colour reads as nothing
}

}  // namespace
}  // namespace nw::test
