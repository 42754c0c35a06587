#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/headless/frame_on_failure.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/watching_keyboard.h"
#include "screen/pointer_image.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "program/program.h"

namespace nw {
namespace {

using Frame = std::array<uint8_t, 64000>;

struct PollInput : ::testing::Test {
  HeadlessMachine machine;
  test::WatchingKeyboard keyboard{machine};
  Program program{Machine{machine, keyboard, machine, machine.engine(), machine.files()}};
  test::FrameOnFailure show{machine};
  Frame before{};

  PollInput() {
    // A screen where every byte differs from its neighbours, and none is 255.
    for (int i = 0; i < 64000; ++i) machine.frame_buffer()[i] = static_cast<uint8_t>((i * 13 + i / 320) % 250);
    std::copy_n(machine.frame(), before.size(), before.begin());
    program.pointer.has_mouse = 1;
    put_pointer(160, 100);
  }
  // The pointer and the driver agree, as they do after start-up or any earlier poll.
  void put_pointer(int x, int y) {
    program.pointer.pointer_x = x;
    program.pointer.pointer_y = y;
    machine.set_position(x, y);
  }
  Frame screen() const {
    Frame f;
    std::copy_n(machine.frame(), f.size(), f.begin());
    return f;
  }
  // The arrow ORed over the screen at (x, y), as `seen` should show it.
  Frame with_arrow(int x, int y) const {
    Frame f = before;
    for (int r = 0; r < 11; ++r)
      for (int c = 0; c < 8; ++c) f[(y + r) * 320 + x + c] |= pointer_image[r * 8 + c];
    return f;
  }
};

TEST_F(PollInput, ALowerCaseLetterComesBackUpperCase) {
  machine.type("q");
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.key, "Q");
  EXPECT_EQ(e.button, 0);
  EXPECT_EQ(keyboard.seen, with_arrow(160, 100));  // drawn while waiting
  EXPECT_EQ(screen(), before);                     // and gone on return
}

TEST_F(PollInput, AClickMadeBeforeTheCallIsNotReported) {
  machine.inject_press(0);
  machine.inject_press(1);
  machine.type("a", 2);  // the poll reads the buttons a few times before the key comes
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.button, 0);
  EXPECT_EQ(e.key, "A");
}

TEST_F(PollInput, AClickMovesThePointerThereAndReportsTheLeftButton) {
  machine.click(200, 150);
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.button, 1);
  EXPECT_TRUE(e.key.empty());
  EXPECT_EQ(program.pointer.pointer_x, 200);
  EXPECT_EQ(program.pointer.pointer_y, 150);
  // The press was read on a pass after the move, with the arrow already redrawn at the new place.
  EXPECT_EQ(keyboard.seen, with_arrow(200, 150));
  EXPECT_EQ(screen(), before);
}

TEST_F(PollInput, ButtonsAndClickKeys) {
  struct Case {
    const char* what;
    void (*script)(HeadlessMachine&);
    int button;
  };
  const std::vector<Case> cases = {
      {"right press", [](HeadlessMachine& m) { m.right_click(160, 100); }, 2},
      {"left and right together", [](HeadlessMachine& m) { m.click_both(160, 100); }, 1},
      {"Insert", [](HeadlessMachine& m) { m.press_extended(key::insert); }, 1},
      {"Delete", [](HeadlessMachine& m) { m.press_extended(key::del); }, 2},
      {"Escape", [](HeadlessMachine& m) { m.press(std::string(1, key::escape)); }, 3},
  };
  for (const Case& c : cases) {
    c.script(machine);
    const InputEvent e = poll_input(program.ui());
    EXPECT_EQ(e.button, c.button) << c.what;
    EXPECT_TRUE(e.key.empty()) << c.what;
    EXPECT_EQ(screen(), before) << c.what;
  }
}

TEST_F(PollInput, KeysMoveThePointerAndTheDriverFollows) {
  struct Case {
    std::string key;
    int dx, dy;
  };
  const std::vector<Case> cases = {
      {key::extended(key::up), 0, -1},   {key::extended(key::down), 0, 1}, {key::extended(key::left), -1, 0},
      {key::extended(key::right), 1, 0}, {"8", 0, -5},                     {"2", 0, 5},
      {"4", -5, 0},                      {"6", 5, 0},
  };
  for (const Case& c : cases) {
    put_pointer(160, 100);
    machine.press(c.key);
    machine.press_extended(key::insert);  // ends the poll where the key left the pointer
    const InputEvent e = poll_input(program.ui());
    EXPECT_EQ(e.button, 1);
    EXPECT_EQ(program.pointer.pointer_x, 160 + c.dx) << int(c.key.back());
    EXPECT_EQ(program.pointer.pointer_y, 100 + c.dy) << int(c.key.back());
    int x = 0, y = 0;
    machine.read_position(x, y);
    EXPECT_EQ(x, 160 + c.dx);
    EXPECT_EQ(y, 100 + c.dy);
    EXPECT_EQ(screen(), before);
  }
}

TEST_F(PollInput, RightArrowAtTheLimitReturnsNothingAndTheLoopGoesOn) {
  put_pointer(319, 100);
  machine.press_extended(key::right);
  machine.type("z");
  const uint64_t waits = machine.retrace_waits();
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.key, "Z");
  EXPECT_EQ(program.pointer.pointer_x, 319);
  EXPECT_EQ(machine.retrace_waits() - waits, 2u);  // one pass for the arrow, one for the letter
}

TEST_F(PollInput, NearTheRightAndBottomEdgesThePointerIsOnePixelOfColour255) {
  struct Case {
    int x, y;
    bool arrow;
  };
  const std::vector<Case> cases = {{319, 199, false}, {313, 100, false}, {312, 100, true},
                                   {100, 190, false}, {100, 189, true},  {312, 189, true}};
  for (const Case& c : cases) {
    put_pointer(c.x, c.y);
    machine.type("x");
    poll_input(program.ui());
    Frame expected = before;
    if (c.arrow)
      expected = with_arrow(c.x, c.y);
    else
      expected[c.y * 320 + c.x] = 255;
    EXPECT_EQ(keyboard.seen, expected) << c.x << "," << c.y;
    EXPECT_EQ(screen(), before) << c.x << "," << c.y;
  }
}

TEST_F(PollInput, TheLimitsHoldTheMouseAndTheKeys) {
  program.pointer.pointer_min_x = 10;
  program.pointer.pointer_max_x = 100;
  program.pointer.pointer_min_y = 20;
  program.pointer.pointer_max_y = 90;
  put_pointer(50, 50);
  machine.click(250, 150);
  poll_input(program.ui());
  EXPECT_EQ(program.pointer.pointer_x, 100);
  EXPECT_EQ(program.pointer.pointer_y, 90);
  put_pointer(12, 22);
  machine.press("4");
  machine.press("8");
  machine.press(std::string(1, key::escape));
  EXPECT_EQ(poll_input(program.ui()).button, 3);
  EXPECT_EQ(program.pointer.pointer_x, 10);
  EXPECT_EQ(program.pointer.pointer_y, 20);
}

TEST_F(PollInput, KeysThatDoNothingAreConsumed) {
  machine.press(std::string(1, key::enter));
  machine.press_extended(key::f1);
  machine.type("7!");
  machine.type("k");
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.key, "K");
  EXPECT_EQ(program.pointer.pointer_x, 160);
  EXPECT_EQ(program.pointer.pointer_y, 100);
}

// Ctrl with Left, Right and Page Down has a scan code that is a small letter's code: it is a key
// of its own, never upper-cased into Delete (a right click), Shift+F1 or Shift+F3.
TEST_F(PollInput, ExtendedKeysWithALettersCodeAreNotUpperCased) {
  for (const unsigned char scan : {key::ctrl_left, key::ctrl_right, key::ctrl_page_down}) {
    machine.press_extended(scan);
    machine.type("k");
    const InputEvent e = poll_input(program.ui());
    EXPECT_EQ(e.button, 0) << int(scan);
    EXPECT_EQ(e.key, "K") << int(scan);
  }
}

TEST_F(PollInput, WithoutAMouseOnlyTheKeysCount) {
  program.pointer.has_mouse = 0;
  machine.click(20, 20);
  machine.press_extended(key::down);
  machine.press_extended(key::del);
  const InputEvent e = poll_input(program.ui());
  EXPECT_EQ(e.button, 2);
  EXPECT_EQ(program.pointer.pointer_x, 160);
  EXPECT_EQ(program.pointer.pointer_y, 101);
}

}  // namespace
}  // namespace nw
