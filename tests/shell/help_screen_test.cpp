#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "screen/screen_layout.h"
#include "shell/menu_commands.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

// What the user reads on a page of help: each run of text with its place and colour.
struct SeenText {
  int x, y;
  uint8_t colour;
  std::string text;
};

const std::vector<SeenText> first_page = {
    {70, 127, 15, "--------------------------------------------"},
    {2, 151, 6, "EFFECT AND PARAMETERS:"},
    {94, 151, 9, "000->NOP, 0XY->ARPEGGIO, 1XY->SLIDE UP/DIV"},
    {2, 157, 9, "2XY->SLIDE DOWN/DIV, 3XY->SLIDE UP, 4XY->SLIDE DOWN, 5XY->SET VOLUME"},
    {2, 163, 9, "6XY TO 9XY->UNUSED YET, AXY->RETRIGGER SAMPLE/XYDIV, BXY->SET KEY SPEED XY/DIV"},
    {2, 169, 9, "CXY->GOTO POSITION N\xF8XY, DXY->UNUSED YET, E0Y->SET/RESET FILTER Y"},
    {2, 175, 9, "F00->STOP PLAYING AND GOTO RESTART"},
    {2, 181, 9, "F01->STOP PATTERN AND GOTO NEXT PATTERN, F02->STOP INSTRUMENT"},
    {2, 187, 6, "HOT KEYS:"},
    {42, 187, 9, "F1->OCTAVE -, F2->OCTAVE +, F3->PREV. INSTRUMENT, F4->NEXT INSTRUMENT"},
    {2, 193, 9, "F7->SELECT TRACK, F8->COPY TRACK, Q->QUIT, L->LOAD, S->SAVE, P->PLAY, E->EDIT"},
};

const std::vector<SeenText> second_page = {
    {60, 127, 6, "MORE KEYS:"},
    {104, 127, 9, "PAGE UP OR PAGE 1->BACK, EXIT->CLOSE"},
    {2, 133, 6, "PIANO KEYS:"},
    {50, 133, 9, "AZERTY Q Z S E D F T G Y H U J, QWERTY A W S E D F T G Y H U J"},
    {2, 139, 9, "PLAY C- C# D- D# E- F- F# G- G# A- A# B- IN THE OCTAVE OF F1/F2, SPACE->NO NOTE"},
    {2, 145, 6, "EDITOR:"},
    {34, 145, 9, "ARROWS->MOVE, INSERT/DELETE->PUSH/PULL TRACK, SHIFT+F1/F2->EDIT STEP"},
    {2, 151, 9, "0-9 A-F->OCTAVE, INSTRUMENT (2 DIGITS), EFFECT, PARAMETER (2 DIGITS)"},
    {2, 157, 9, "CTRL+Z->UNDO, CTRL+Y OR CTRL+SHIFT+Z->REDO, F9->MUTE TRACK, F10->SOLO TRACK"},
    {2, 163, 6, "BLOCK:"},
    {30, 163, 9, "SHIFT+ARROWS/PGUP/PGDN->SELECT, CTRL+A->TRACK/PATTERN, CTRL+C->COPY"},
    {2, 169, 9, "CTRL+X->CUT, CTRL+V->PASTE, CTRL+UP/DOWN->SEMITONE, CTRL+PGUP/PGDN->OCTAVE"},
    {2, 175, 6, "FM VOICE:"},
    {42, 175, 9, "CLICK ADLIB FM SYNTHETISER->ON, L->LOAD, S->SAVE SBI, PGUP/PGDN->BANK"},
    {2, 181, 6, "MAIN:"},
    {26, 181, 9, "V->VOICES FOR SILENT INSTRUMENTS, CONFIG->SETTINGS, SONG'S DEVICE->CLOSE"},
    {2, 187, 6, "PLAYING:"},
    {38, 187, 9, "1 TO 9, 0->MUTE/UNMUTE TRACK 1 TO 10, F->FOLLOW PLAY, ESC->STOP"},
    {2, 193, 6, "WINDOW:"},
    {34, 193, 9, "DROP A FILE->OPEN IT, ALT+ENTER->FULL SCREEN, F12->SCREENSHOT"},
};

using Frame = std::vector<uint8_t>;

struct HelpScreen : TrackerFixture {
  Frame frame() const { return Frame(machine.frame(), machine.frame() + 64000); }
  // Takes the frame when the program next waits for input at this point of the script, with the
  // pointer moved first to the corner where it is one pixel outside the help.
  void snap(Frame& into) {
    machine.move(319, 199);
    machine.call([this, &into] { into = frame(); });
  }
  void click_page_button() { machine.click(39, 125); }
  void click_exit() { machine.click(10, 125); }
};

// Every run of text of a page reads back, in its colour, and nothing else of that colour lies on the
// rest of the page's lines (so no line runs on past what is checked).
void expect_page(const Frame& frame, const std::vector<SeenText>& page) {
  ASSERT_FALSE(frame.empty());
  for (const SeenText& seen : page)
    EXPECT_EQ(read_text(frame.data(), seen.x, seen.y, static_cast<int>(seen.text.size()), seen.colour), seen.text)
        << "at " << seen.x << "," << seen.y;
  for (const SeenText& seen : page) {
    const int end = seen.x + 4 * static_cast<int>(seen.text.size());
    EXPECT_EQ(read_trimmed(frame.data(), end, seen.y, (318 - end) / 4, seen.colour), "") << "after " << seen.text;
  }
}

// The page button: a dark purple face inside light purple edges above and left and black ones below
// and right, its label in white.
void expect_page_button(const Frame& frame, const std::string& label) {
  const layout::Rect r = layout::help_page_face;
  auto at = [&](int x, int y) { return frame[static_cast<size_t>(320 * y + x)]; };
  EXPECT_EQ(at(r.x, r.y), layout::light_purple);
  EXPECT_EQ(at(r.x, r.bottom() - 1), layout::light_purple);
  EXPECT_EQ(at(r.right() - 1, r.y), layout::light_purple);
  EXPECT_EQ(at(r.x, r.bottom()), layout::black);
  EXPECT_EQ(at(r.right(), r.y), layout::black);
  EXPECT_EQ(at(r.x + 1, r.y + 1), layout::dark_purple);
  EXPECT_EQ(at(r.right() - 1, r.bottom() - 1), layout::dark_purple);
  EXPECT_EQ(read_trimmed(frame.data(), r.x + 4, r.y + 2, 7, 12), label);
}

TEST_F(HelpScreen, FirstPageKeepsItsLinesAndGainsAPageButton) {
  Frame shown;
  click_menu(slot_about);
  snap(shown);
  click_exit();
  run();
  expect_page(shown, first_page);
  expect_page_button(shown, "PAGE 2");
  // The close button is still the FM editor's EXIT face.
  for (int y = 121; y < 130; ++y)
    for (int x = 2; x < 22; ++x)
      ASSERT_EQ(shown[static_cast<size_t>(320 * y + x)], program.sprite_sheet_picture().bytes[static_cast<size_t>(320 * y + x)]);
}

TEST_F(HelpScreen, PageDownShowsTheNewKeysAndPageUpTheFirstPageAsItWas) {
  Frame first, second, back;
  click_menu(slot_about);
  snap(first);
  machine.press_extended(key::page_down);
  snap(second);
  machine.press_extended(key::page_up);
  snap(back);
  click_exit();
  run();
  expect_page(second, second_page);
  expect_page_button(second, "PAGE 1");
  // Nothing of the first page is left under the second.
  EXPECT_EQ(read_trimmed(second.data(), 70, 127, 44, 15), "");
  EXPECT_EQ(read_trimmed(second.data(), 2, 133, 78, 12), "");
  EXPECT_EQ(back, first);
}

TEST_F(HelpScreen, PageButtonTurnsThePagesAndOtherKeysChangeNothing) {
  Frame second, still_second, first_again;
  click_menu(slot_about);
  click_page_button();
  snap(second);
  machine.press_extended(key::page_down);  // already there
  machine.press(std::string(1, key::escape));
  machine.type("QX");
  machine.click(60, 125);  // beside the button
  snap(still_second);
  click_page_button();
  snap(first_again);
  click_exit();
  run();
  expect_page(second, second_page);
  EXPECT_EQ(still_second, second);
  expect_page(first_again, first_page);
  expect_page_button(first_again, "PAGE 2");
}

TEST_F(HelpScreen, ExitOnTheSecondPageClosesTheHelpAndRestoresThePatternArea) {
  bool open_before_exit = false;
  click_menu(slot_about);
  machine.press_extended(key::page_down);
  machine.call([&] { open_before_exit = read_text(screen(), 2, 133, 11, 6) == "PIANO KEYS:"; });
  click_exit();
  machine.type("X");  // back in the main loop: a letter that is no hot key
  run();
  EXPECT_TRUE(open_before_exit);
  EXPECT_TRUE(machine.script_done());
  for (int y = 119; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      if (x == 319 && y == 199) continue;  // the pointer waits there as one pixel
      ASSERT_EQ(machine.pixel(x, y), program.main_screen_picture().at(static_cast<uint16_t>(320 * y + x))) << x << "," << y;
    }
}

}  // namespace
}  // namespace nw::test
