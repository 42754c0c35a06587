#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_screen.h"

namespace nw {
namespace {

TEST(SdlOptions, CommandLineWordsForTheWindow) {
  SdlOptions options;
  EXPECT_EQ(options.screen.scale, 0);  // the largest that fits the desktop
  EXPECT_FALSE(options.screen.square_pixels);
  EXPECT_FALSE(options.report_first_picture);
  for (const char* word : {"--scale=5", "--square-pixels", "--fullscreen", "--no-sound", "--report-first-picture"})
    EXPECT_TRUE(parse_sdl_option(word, options)) << word;
  EXPECT_EQ(options.screen.scale, 5);
  EXPECT_TRUE(options.screen.square_pixels);
  EXPECT_TRUE(options.screen.fullscreen);
  EXPECT_FALSE(options.sound);
  EXPECT_TRUE(parse_sdl_option("--sound", options));  // wins over a settings file's "sound = off"
  EXPECT_TRUE(options.sound);
  EXPECT_TRUE(options.report_first_picture);
  for (const char* word : {"--scale=0", "--scale=17", "--scale=", "--scale=2x", "--render", "song.nwt"})
    EXPECT_FALSE(parse_sdl_option(word, options)) << word;
  EXPECT_EQ(options.screen.scale, 5);
}

TEST(SdlScreen, TheWindowOpensAtTheLargestWholeScaleThatFitsTheDesktop) {
  struct Case {
    int usable_w, usable_h;
    bool square;
    int scale;
  };
  const Case cases[] = {
      {3840, 2160 - 40, false, 8},  // 4K with a panel: 2560 x 1920 fits under a title bar
      {3840, 2160 - 40, true, 10},  // square pixels are shorter: 3200 x 2000
      {1920, 1080 - 32, false, 4},  // 1280 x 960
      {1366, 768 - 32, false, 2},   // a small laptop: 3 would be 720 rows plus the title bar
      {1280, 1024, false, 3},
      {1280, 1024, true, 3},        // the width decides
      {640, 480, false, 1},
      {300, 200, false, 1},         // never below 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitting_scale(c.usable_w, c.usable_h, c.square), c.scale) << c.usable_w << "x" << c.usable_h;
}

}  // namespace
}  // namespace nw
