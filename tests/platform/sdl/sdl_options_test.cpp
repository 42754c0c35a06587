#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_machine.h"

namespace nw {
namespace {

TEST(SdlOptions, CommandLineWordsForTheWindow) {
  SdlOptions options;
  EXPECT_EQ(options.screen.scale, 3);
  EXPECT_FALSE(options.screen.square_pixels);
  EXPECT_FALSE(options.report_first_picture);
  for (const char* word : {"--scale=5", "--square-pixels", "--fullscreen", "--no-sound", "--report-first-picture"})
    EXPECT_TRUE(parse_sdl_option(word, options)) << word;
  EXPECT_EQ(options.screen.scale, 5);
  EXPECT_TRUE(options.screen.square_pixels);
  EXPECT_TRUE(options.screen.fullscreen);
  EXPECT_FALSE(options.sound);
  EXPECT_TRUE(options.report_first_picture);
  for (const char* word : {"--scale=0", "--scale=17", "--scale=", "--scale=2x", "--render", "song.nwt"})
    EXPECT_FALSE(parse_sdl_option(word, options)) << word;
  EXPECT_EQ(options.screen.scale, 5);
}

}  // namespace
}  // namespace nw
