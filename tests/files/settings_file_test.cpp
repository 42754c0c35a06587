/*
 * Tests the settings text: `write_settings` turns a `Settings` into "key = value" lines, and
 * `parse_settings` reads text back into a `Settings` plus an error string. The tests check that
 * written settings and defaults read back equal, that hand-written files with comments, blank
 * lines, odd spacing and CRLF are accepted, and that any bad line gives "line N: …" with every
 * setting left at its default.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/settings_file.h"

namespace nw {
namespace {

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  Settings s;
  s.window = WindowSettings{5, true, true};
  s.sound = SoundOutput{false, 512};
  s.edit_step = 3;
  s.follow_play = true;
  s.folders["*.NWT"] = "/home/me/my songs";
  s.folders["*.MOD"] = "/mnt/mods";
  const std::string text = write_settings(s);
  const SettingsParse back = parse_settings(text);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.settings, s);
  EXPECT_NE(text.find("scale = 5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("folder *.NWT = /home/me/my songs\n"), std::string::npos) << text;
}

TEST(SettingsFile, TheDefaultsFitTheDesktopAndReadBackAsDefaults) {
  const std::string text = write_settings(Settings{});
  EXPECT_NE(text.find("scale = fit\n"), std::string::npos) << text;
  const SettingsParse back = parse_settings(text);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.settings, Settings{});
  EXPECT_EQ(back.settings.window.scale, 0);
  EXPECT_TRUE(back.settings.sound.on);
  EXPECT_EQ(back.settings.sound.buffer_frames, 128);
}

TEST(SettingsFile, AFileWrittenByHandIsReadWithCommentsSpacesAndOnlySomeSettings) {
  // The text mixes CRLF and LF endings, leading tabs and spaces, '=' with and without spaces
  // around it, comment lines, and a last line with no newline.
  const SettingsParse parse = parse_settings(
      "# mine\r\n\n   scale=2  \n\tsound = off\nfollow_play = yes\r\naudio_buffer = 128\n  # the end");
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.settings.window.scale, 2);
  EXPECT_FALSE(parse.settings.sound.on);
  // "yes" is taken for `follow_play` here, while "1" is refused in the damaged-file cases.
  EXPECT_TRUE(parse.settings.follow_play);
  // 128 is also the default, so this only shows that the line parses.
  EXPECT_EQ(parse.settings.sound.buffer_frames, 128);
  EXPECT_FALSE(parse.settings.window.square_pixels);  // what the file does not say stays default
  EXPECT_EQ(parse.settings.edit_step, 0);
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndSaysWhichLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"scale = 0\n", "line 1: scale is 1 to 16 or fit"},
      {"scale = 17\n", "line 1: scale is 1 to 16 or fit"},
      {"scale = 3x\n", "line 1: scale is 1 to 16 or fit"},
      {"sound = off\npixels = round\n", "line 2: pixels is 4:3 or square"},
      {"fullscreen = maybe\n", "line 1: fullscreen is yes or no"},
      {"audio_buffer = 300\n", "line 1: audio_buffer is 128, 256 or 512"},
      {"edit_step = -1\n", "line 1: edit_step is 0 to 16"},
      {"edit_step = 17\n", "line 1: edit_step is 0 to 16"},
      {"follow_play = 1\n", "line 1: follow_play is on or off"},
      {"# ok\n\nvolume = 11\n", "line 3: unknown setting volume"},
      {"scale 3\n", "line 1: not a setting"},
      {"folder = /tmp\n", "line 1: unknown setting folder"},
      {"folder *.NWT =\n", "line 1: a folder line needs a mask and a folder"},
      {"\x01\x02\x03garbage", "line 1: not a setting"},
  };
  for (const Case& c : cases) {
    const SettingsParse parse = parse_settings(c.text);
    EXPECT_EQ(parse.error, c.error) << c.text;
    // Even where earlier lines were valid, such as "sound = off" before the bad "pixels" line, the
    // result is all defaults, never a partly read file.
    EXPECT_EQ(parse.settings, Settings{}) << c.text;
  }
}

}  // namespace
}  // namespace nw
