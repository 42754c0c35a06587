#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

struct MainScreen : TrackerFixture {
  std::string field(int y) { return read_text(screen(), panel::value_x, y, 3, 0); }
  std::string status() { return read_trimmed(screen(), main_screen::status_x, main_screen::status_y, 65, 12); }
  std::string name() { return read_trimmed(screen(), panel::name_x, panel::name_y, 20, 12, 2); }
  bool device_lit(int row) {
    // The highlight XORs the face with 3: the purple face (2) turns dark (1).
    return machine.pixel(main_screen::device_x + 1, main_screen::device_y(row) + 1) !=
           program.main_screen_picture().at(screen_offset_of(main_screen::device_x + 1, main_screen::device_y(row) + 1));
  }
  static uint16_t screen_offset_of(int x, int y) { return static_cast<uint16_t>(320 * y + x); }
};

TEST_F(MainScreen, WelcomeLineShowsUntilTheNextPass) {
  machine.type("x");  // a letter that is no hot key goes back to polling, not to the STATUS line
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(status(), "WELCOME INTO THE ULTIMATE SHIP EDITOR FOR SPEAKER/ADLIB/SBPRO.");
  EXPECT_TRUE(program.status_message.empty());
  machine.click(300, 150);  // a click on nothing passes through the STATUS line
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(MainScreen, QuitAsksAndCancelKeepsEverything) {
  machine.click(300, 150);  // the welcome line goes
  run();
  const std::vector<uint8_t> before(screen(), screen() + 64000);
  machine.type("Q");
  machine.type("C");
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(std::vector<uint8_t>(screen(), screen() + 64000), before);
  // Q then O ends the program at once: the steps after it are never read.
  machine.type("Q");
  machine.type("O");
  click_device(1);
  run();
  EXPECT_FALSE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 0);
}

TEST_F(MainScreen, HelpClosesOnlyWithItsButtonAndRestoresThePatternArea) {
  click_menu(slot_about);
  machine.type("X");
  machine.press(std::string(1, key::escape));
  machine.click(1, 125);   // on the border: not strictly inside
  machine.click(20, 125);
  machine.click(10, 140);
  bool checked = false;
  machine.call([&] {
    checked = true;
    EXPECT_EQ(read_text(screen(), 2, 187, 9, 6), "HOT KEYS:");
    EXPECT_EQ(read_text(screen(), 2, 151, 22, 6), "EFFECT AND PARAMETERS:");
    EXPECT_EQ(read_text(screen(), 2, 193, 16, 9), "F7->SELECT TRACK");
  });
  machine.click(10, 125);
  run();
  EXPECT_TRUE(checked);
  for (int y = 119; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (x == 319 && y == 199) continue;  // the pointer waits there as one pixel
      ASSERT_EQ(machine.pixel(x, y), program.main_screen_picture().at(static_cast<uint16_t>(320 * y + x))) << x << "," << y;
    }
  }
}

TEST_F(MainScreen, SongArrowsNeedASongAndDeviceArrowsNeedNone) {
  for (int arrow = 0; arrow < 12; ++arrow) click_arrow(arrow);
  click_arrow(12);  // DEVICE up: ADL
  click_arrow(14);  // VOICES up
  click_arrow(14);
  run();
  EXPECT_EQ(program.song.song_length, 1);
  EXPECT_EQ(program.song.pattern_count, 1);
  EXPECT_EQ(program.session.current_instrument, 0);
  EXPECT_EQ(program.session.device_choice, 1);
  EXPECT_EQ(program.session.voices, 3);
  EXPECT_EQ(field(panel::device_y), "ADL");
  EXPECT_EQ(field(panel::voices_y), "003");
  click_device(1);
  click_arrow(2);   // LENGTH up
  click_arrow(12);  // DEVICE up: no effect now
  click_arrow(15);  // VOICES down: no effect now
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(program.song.tracks, 3);
  EXPECT_EQ(program.song.song_length, 2);
  EXPECT_EQ(field(panel::length_y), "002");
  EXPECT_EQ(program.session.device_choice, 1);
  EXPECT_EQ(program.session.voices, 3);
  EXPECT_TRUE(device_lit(1));
}

TEST_F(MainScreen, DeviceChoiceAloneDecidesTheTrackCount) {
  click_arrow(14);  // VOICES up with DEVICE SPK stays at 1
  click_device(2);  // SBP button with DEVICE SPK: one track
  run();
  EXPECT_EQ(field(panel::voices_y), "001");
  EXPECT_EQ(program.song.active_device, 3);
  EXPECT_EQ(program.song.tracks, 1);
  click_device(2);  // closes it
  open_song(2, 9, 2);
  run();
  EXPECT_EQ(program.song.tracks, 18);
  EXPECT_EQ(program.song.max_patterns, 14);
  EXPECT_EQ(field(panel::device_y), "SBP");
  EXPECT_EQ(field(panel::voices_y), "009");
}

TEST_F(MainScreen, SpeedStepsBySixteenBetweenItsLimits) {
  run();
  EXPECT_EQ(field(panel::speed_y), "428");
  for (int i = 0; i < 0x330 + 5; ++i) click_arrow(17);
  run();
  EXPECT_EQ(program.song.timer_divisor, 0x100F);
  EXPECT_EQ(field(panel::speed_y), "100");
  for (int i = 0; i < 0xEFF + 5; ++i) click_arrow(16);
  run();
  EXPECT_EQ(program.song.timer_divisor, 0xFFFF);
  EXPECT_EQ(field(panel::speed_y), "FFF");
}

TEST_F(MainScreen, PositionAndPatternCountFollowTheirRules) {
  open_song(1, 4, 1);
  click_arrow(6);   // NUM PATT 2
  click_arrow(2);   // LENGTH 2
  click_arrow(0);   // POSITION 1
  click_arrow(4);   // PATTERN 1 at position 1
  run();
  EXPECT_EQ(order_entry(program.song.song_header, 1), 1);
  EXPECT_EQ(field(panel::pattern_y), "001");
  // POSITION up at the last position leaves PATTERN as it is.
  program.session.current_pattern = 1;
  set_order_entry(program.song, 1, 0);
  click_arrow(0);
  run();
  EXPECT_EQ(program.session.position, 1);
  EXPECT_EQ(field(panel::pattern_y), "001");
  EXPECT_EQ(field(panel::position_y), "001");
  // NUM PATT down maps the order entries inside the song onto the last pattern left.
  set_order_entry(program.song, 0, 1);
  set_order_entry(program.song, 1, 1);
  click_arrow(7);
  run();
  EXPECT_EQ(program.song.pattern_count, 1);
  EXPECT_EQ(order_entry(program.song.song_header, 0), 0);
  EXPECT_EQ(order_entry(program.song.song_header, 1), 0);
  EXPECT_EQ(field(panel::pattern_count_y), "001");
  EXPECT_EQ(field(panel::pattern_y), "000");
}

TEST_F(MainScreen, InstrumentSelectorIsHexadecimalAndNamesFollow) {
  open_song(1, 1, 1);
  run();
  set_name(program.song, 0, "MY SONG");
  set_name(program.song, 64, "LAST ONE");
  set_name(program.song, 10, "TEN");
  for (int i = 0; i < 10; ++i) click_arrow(10);
  run();
  EXPECT_EQ(field(panel::instrument_y), "00A");
  EXPECT_EQ(name(), "TEN");
  for (int i = 0; i < 60; ++i) click_arrow(10);
  run();
  EXPECT_EQ(field(panel::instrument_y), "040");
  EXPECT_EQ(name(), "LAST ONE");
  for (int i = 0; i < 70; ++i) click_arrow(11);
  run();
  EXPECT_EQ(field(panel::instrument_y), "000");
  EXPECT_EQ(name(), "MY SONG");
}

TEST_F(MainScreen, NameFieldTypesTheNameAndEscapeErasesIt) {
  open_song(1, 1, 1);
  machine.click(100, 103);
  machine.type("Drums and bass forever");  // 22 characters: the 21st and 22nd are ignored
  machine.press(std::string(1, key::enter));
  run();
  EXPECT_EQ(read_name_field(program.song.song_header, song_name_offset), "DRUMS AND BASS FOREV");
  machine.click(100, 103);
  machine.type("X");
  machine.press(std::string(1, key::escape));
  run();
  EXPECT_EQ(read_name_field(program.song.song_header, song_name_offset), "");
}

TEST_F(MainScreen, ClosingLeavesTheOldFiguresOnThePanel) {
  open_song(1, 4, 1);
  click_arrow(2);
  click_arrow(2);
  click_arrow(0);
  click_device(1);  // close: the longer song is not saved, so it asks
  machine.press("O");
  run();
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_EQ(program.song.song_length, 1);
  EXPECT_EQ(field(panel::length_y), "003");
  EXPECT_EQ(field(panel::position_y), "001");
  EXPECT_FALSE(device_lit(1));
}

TEST_F(MainScreen, EmptySlotsOnlyFlash) {
  machine.click(300, 150);
  run();
  const std::vector<uint8_t> before(screen(), screen() + 64000);
  for (int slot : {13, 14}) click_menu(slot);
  run();
  EXPECT_EQ(std::vector<uint8_t>(screen(), screen() + 64000), before);
}

}  // namespace
}  // namespace nw::test
