/*
 * Tests the one-line text editor that draws a prompt and edits a string on a headless machine.
 * Keys are queued on the machine before edit is called, edit runs the field until Enter or Escape
 * and returns the text, and the frame is then read back to check what stayed on screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/headless/frame_on_failure.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/watching_keyboard.h"
#include "screen/input.h"
#include "screen/text.h"
#include "program/program.h"
#include "support/screen_reader.h"

namespace nw {
namespace {

using Frame = std::array<uint8_t, 64000>;
constexpr uint8_t white = 12, purple = 2;

// Each test gets a fresh machine whose frame is filled with purple, so any white pixel found
// afterwards came from the prompt, the text or the cursor.
struct TextField : ::testing::Test {
  HeadlessMachine machine;
  test::WatchingKeyboard keyboard{machine};
  Program program{Machine{machine, keyboard, machine, machine.engine(), machine.files()}};
  test::FrameOnFailure show{machine};

  TextField() { std::fill_n(machine.frame_buffer(), 64000, purple); }
  // The text is taken by value: the field edits this copy in place, and the copy as it stands
  // after Enter or Escape is returned. The prompt always starts at x 10, y 50.
  std::string edit(std::string text, int factor = 1, int max_length = 20) {
    edit_text_field(program.ui(), "NAME:", text, 10, 50, white, purple, factor, max_length);
    return text;
  }
  // What the line shows after the prompt.
  std::string shown(int factor = 1) const {
    // The text starts after the five prompt cells of 4 pixels each per factor: x 10 + 20 = 30 at
    // factor 1 and x 50 at factor 2. Up to 24 cells are read in white.
    return test::read_trimmed(machine.frame(), 10 + 5 * 4 * factor, 50, 24, white, factor);
  }
  // Copies the whole frame so that complete screens can be compared with EXPECT_EQ.
  Frame screen() const {
    Frame f;
    std::copy_n(machine.frame(), f.size(), f.begin());
    return f;
  }
};

TEST_F(TextField, TypedTextComesBackUpperCaseAndStaysShown) {
  machine.type("song 1\r");
  EXPECT_EQ(edit(""), "SONG 1");
  EXPECT_EQ(test::read_text(machine.frame(), 10, 50, 5, white), "NAME:");
  EXPECT_EQ(shown(), "SONG 1");  // the cursor is gone
}

TEST_F(TextField, TheCursorFollowsTheTextWhileTyping) {
  machine.type("ab");
  machine.press(std::string(1, key::enter));
  edit("");
  // When Enter was read, the line showed the text and the cursor after it.
  EXPECT_EQ(test::read_trimmed(keyboard.seen.data(), 30, 50, 24, white), "AB_");
}

TEST_F(TextField, ATwentyFirstCharacterIsIgnored) {
  machine.type("ABCDEFGHIJKLMNOPQRSTU\r");
  // max_length defaults to 20, so the U is dropped while the Enter after it still ends the edit.
  EXPECT_EQ(edit(""), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(shown(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(TextField, BackspaceOnAnEmptyTextLeavesTheCursorInPlace) {
  // With nothing typed, neither backspace may move the cursor back, or X would land left of x 30
  // and shown() would not read it.
  machine.press(std::string(1, key::backspace));
  machine.press(std::string(1, key::backspace));
  machine.type("X\r");
  EXPECT_EQ(edit(""), "X");
  EXPECT_EQ(shown(), "X");
}

TEST_F(TextField, BackspaceErasesTheLastCharacterExactly) {
  machine.type("ABC\b\bW\r");
  // At factor 2 every cell is 8 pixels wide, so an erase that misses a pixel column would leave a
  // trace that the full-screen comparison below catches.
  EXPECT_EQ(edit("", 2), "AW");
  EXPECT_EQ(shown(2), "AW");
  // Nothing but the prompt and the text is left on the plain background.
  Frame expected{};
  std::fill(expected.begin(), expected.end(), purple);
  // Drawing the whole final line on a plain frame gives exactly the pixels the field should leave,
  // with no cursor.
  draw_text(expected.data(), "NAME:AW", 10, 50, white, 2);
  EXPECT_EQ(screen(), expected);
}

TEST_F(TextField, EscapeReturnsAnEmptyTextWhateverWasTyped) {
  machine.type("HELLO");
  machine.press(std::string(1, key::escape));
  EXPECT_EQ(edit("OLD"), "");
  // The characters stay on screen for the caller to redraw; only the cursor goes.
  EXPECT_EQ(shown(), "OLDHELLO");
}

TEST_F(TextField, StartsFromTheGivenTextAndIgnoresControlAndExtendedKeys) {
  // F1 and Left arrive as extended keys and Tab as a control code, and none of them changes the
  // text, so the backspace still erases the F of SONF.
  machine.press_extended(key::f1);
  machine.press_extended(key::left);
  machine.press("\t");
  machine.type("\bE\r");
  EXPECT_EQ(edit("SONF"), "SONE");
  EXPECT_EQ(shown(), "SONE");
}

}  // namespace
}  // namespace nw
