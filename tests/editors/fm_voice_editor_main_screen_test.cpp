#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"

namespace nw::test {
namespace {

// The tracker as a user starts it: start-up with the built pictures, then the main loop until
// the script has run out.
struct FmVoiceFromMainScreen : ::testing::Test {
  HeadlessMachine machine;
  Program program{machine.machine()};

  void SetUp() override {
    program.picture_file = std::filesystem::path(NW_BINARY_DIR) / "notewright.pic";
    ASSERT_TRUE(run_startup(program).ok);
  }

  void run_tracker() {
    // The pointer rests on the logo at the end, away from the rows the editor covers.
    machine.move(200, 70);
    try {
      run_main_loop(program);
    } catch (const ProgramEnd&) {
    }
  }

  void start_song(int device_row) { machine.click(112, 4 + 11 * device_row); }
  void instrument_up(int times) {
    for (int i = 0; i < times; ++i) machine.click(91, 60);
  }
  void instrumen() { machine.click(180, 15); }

  // Rows 119..199 of the screen against the same rows of a picture.
  bool lower_rows_are(const Buffer& picture) {
    return std::equal(machine.frame() + 119 * 320, machine.frame() + 64000, picture.bytes.begin() + 119 * 320);
  }
  std::string shown(int side, int row) {
    return read_text(machine.frame(), side == 0 ? 43 : 122, 133 + 9 * row, 3, 12);
  }
  uint8_t record_byte(int k, int i) { return program.song_header().at(static_cast<uint16_t>(instrument_record_offset(k) + i)); }
};

TEST_F(FmVoiceFromMainScreen, AnAdlibInstrumentOpensOnThePanelAndSwitchesOn) {
  start_song(1);       // ADL
  instrument_up(2);
  instrumen();
  run_tracker();
  EXPECT_EQ(program.song.current_instrument, 2);
  // The panel as the picture has it: no highlight, no value.
  EXPECT_TRUE(lower_rows_are(program.sprite_sheet_picture()));
  EXPECT_FALSE(lower_rows_are(program.main_screen_picture()));

  // The script ran out inside the editor; the tracker starts again at the main loop.
  instrumen();
  machine.click(80, 125);  // ADLIB FM SYNTHETISER
  run_tracker();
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

  instrumen();
  machine.click(11, 125);  // EXIT
  run_tracker();
  EXPECT_TRUE(lower_rows_are(program.main_screen_picture()));
  EXPECT_EQ(program.song.current_instrument, 2);
}

TEST_F(FmVoiceFromMainScreen, InstrumenOnlyFlashesForASpeakerSongOrTheSongName) {
  struct Case {
    int device_row;
    int instrument_steps;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
    HeadlessMachine m;
    Program p{m.machine()};
    p.picture_file = std::filesystem::path(NW_BINARY_DIR) / "notewright.pic";
    ASSERT_TRUE(run_startup(p).ok);
    m.click(112, 4 + 11 * c.device_row);
    for (int i = 0; i < c.instrument_steps; ++i) m.click(91, 60);
    m.click(180, 15);    // INSTRUMEN
    m.click(80, 125);    // where the switch would be: on the main screen, nothing
    m.move(200, 70);
    try {
      run_main_loop(p);
    } catch (const ProgramEnd&) {
    }
    EXPECT_TRUE(std::equal(m.frame() + 119 * 320, m.frame() + 64000, p.main_screen_picture().bytes.begin() + 119 * 320))
        << "device row " << c.device_row;
    // The menu button is not left lit.
    for (int y = 11; y < 20; ++y)
      for (int x = 161; x < 199; ++x)
        ASSERT_EQ(m.pixel(x, y), p.main_screen_picture().at(static_cast<uint16_t>(320 * y + x))) << x << "," << y;
    EXPECT_EQ(p.song_header().at(instrument_record_offset(1)), 0);
  }
}

}  // namespace
}  // namespace nw::test
