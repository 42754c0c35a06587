#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "shell/menu_commands.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

constexpr int instrument_up_arrow = 10;

// The voice editor reached as a user reaches it: a song opened with a device button, INSTRUM
// stepped on the panel, then INSTRUMEN in the menu.
struct FmVoiceFromMainScreen : TrackerFixture {
  void open_instrument(int device_button_row, int instrument) {
    click_device(device_button_row);
    for (int i = 0; i < instrument; ++i) click_arrow(instrument_up_arrow);
    click_menu(slot_instrument);
  }

  // Rows 119..199 of the screen against the same rows of a picture, but for the bottom-right
  // pixel, where the fixture leaves the pointer.
  bool lower_rows_are(const Buffer& picture) {
    for (int offset = 119 * 320; offset < 64000 - 1; ++offset)
      if (machine.frame()[offset] != picture.bytes[offset]) return false;
    return true;
  }
  bool menu_button_plain(int slot) {
    const int x0 = main_screen::menu_x(slot % 5), y0 = main_screen::menu_y(slot / 5);
    for (int y = y0; y < y0 + 9; ++y)
      for (int x = x0; x < x0 + 38; ++x)
        if (machine.pixel(x, y) != program.main_screen_picture().at(static_cast<uint16_t>(320 * y + x))) return false;
    return true;
  }
  std::string shown(int side, int row) { return read_text(machine.frame(), side == 0 ? 43 : 122, 133 + 9 * row, 3, 12); }
  uint8_t record_byte(int k, int i) {
    return program.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(k) + i));
  }
};

TEST_F(FmVoiceFromMainScreen, AnAdlibInstrumentOpensOnThePanelSwitchesOnAndExitRestores) {
  open_instrument(1, 2);  // ADL, instrument 2
  run();
  EXPECT_EQ(program.session.current_instrument, 2);
  // The panel as the picture has it: no highlight, no value.
  EXPECT_TRUE(lower_rows_are(program.sprite_sheet_picture()));
  EXPECT_FALSE(lower_rows_are(program.main_screen_picture()));
  for (int i = 0; i < 13; ++i) EXPECT_EQ(record_byte(2, i), 0) << "byte " << i;

  // The script ran out inside the editor; the next run goes on in the main loop, so INSTRUMEN again.
  click_menu(slot_instrument);
  machine.click(80, 125);  // ADLIB FM SYNTHETISER
  run();
  EXPECT_EQ(record_byte(2, 0), 2);
  const uint8_t defaults[12] = {0x01, 0x10, 0xF0, 0x77, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(record_byte(2, 1 + i), defaults[i]) << "byte " << 1 + i;
  EXPECT_EQ(shown(0, 0), "000");  // OPERATOR
  EXPECT_EQ(shown(0, 1), "001");  // MULTIPLE
  EXPECT_EQ(shown(0, 5), "016");  // TOTAL LEV
  EXPECT_EQ(shown(1, 1), "015");  // ATTACK RT
  EXPECT_EQ(shown(1, 3), "007");  // SUBSTAIN
  EXPECT_EQ(shown(1, 2), "007");  // RELEASE R
  EXPECT_EQ(shown(0, 4), "0/0");  // AMOD/VIBR
  // The switch is lit: its face is the picture's XOR 3.
  for (int y = 121; y < 130; ++y)
    for (int x = 39; x < 122; ++x)
      ASSERT_EQ(machine.pixel(x, y), program.sprite_sheet_picture().at(static_cast<uint16_t>(320 * y + x)) ^ 3)
          << x << "," << y;

  click_menu(slot_instrument);
  machine.click(11, 125);  // EXIT
  run();
  EXPECT_TRUE(lower_rows_are(program.main_screen_picture()));
  EXPECT_EQ(program.session.current_instrument, 2);
  EXPECT_EQ(record_byte(2, 0), 2);
}

TEST_F(FmVoiceFromMainScreen, AnSbProInstrumentEditedAndLeftInOneGo) {
  open_instrument(2, 64);  // SBP, the last instrument
  machine.click(80, 125);  // on
  machine.click(61, 180);  // TOTAL LEV up
  machine.click(11, 125);  // EXIT
  run();
  EXPECT_EQ(record_byte(64, 0), 2);
  EXPECT_EQ(record_byte(64, 2), 0x11);
  EXPECT_TRUE(lower_rows_are(program.main_screen_picture()));
  EXPECT_TRUE(menu_button_plain(slot_instrument));
  EXPECT_EQ(program.session.current_instrument, 64);
}

// A song for the speaker, or instrument 0 (the song name) with an FM song: the button only flashes.
struct Refusal {
  int device_button_row;
  int instrument;
};
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << "device button " << r.device_button_row << ", instrument " << r.instrument;
}
struct InstrumenRefused : FmVoiceFromMainScreen, ::testing::WithParamInterface<Refusal> {};

TEST_P(InstrumenRefused, OnlyFlashes) {
  open_instrument(GetParam().device_button_row, GetParam().instrument);
  machine.click(80, 125);  // where the switch would be: on the main screen, nothing
  run();
  EXPECT_TRUE(lower_rows_are(program.main_screen_picture()));
  EXPECT_TRUE(menu_button_plain(slot_instrument));
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(record_byte(k, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(FmVoiceFromMainScreen, InstrumenRefused,
                         ::testing::Values(Refusal{0, 1}, Refusal{1, 0}, Refusal{2, 0}));

}  // namespace
}  // namespace nw::test
