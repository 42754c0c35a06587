#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/frame_on_failure.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/watching_keyboard.h"
#include "screen/input.h"
#include "program/program.h"
#include "support/screen_reader.h"

namespace nw {
namespace {

using Frame = std::array<uint8_t, 64000>;
constexpr uint8_t white = 12;

struct DialogBox : ::testing::Test {
  HeadlessMachine machine;
  test::WatchingKeyboard keyboard{machine};
  Program program{Machine{machine, keyboard, machine, machine.engine(), machine.files()}};
  test::FrameOnFailure show{machine};
  Frame before{};

  DialogBox() {
    // The pictures come later; a face of stripes in colours 0 to 11 stands in for the box.
    Buffer& sheet = program.sprite_sheet_picture();
    for (int y = 0; y < 81; ++y)
      for (int x = 0; x < 124; ++x) sheet.at(static_cast<uint16_t>(y * 320 + 118 + x)) = static_cast<uint8_t>((x + y) % 12);
    for (int i = 0; i < 64000; ++i) machine.frame_buffer()[i] = static_cast<uint8_t>(100 + i % 100);
    std::copy_n(machine.frame(), before.size(), before.begin());
    program.pointer.has_mouse = 1;
    program.pointer.pointer_x = 5;  // away from the box, so the pointer never covers it
    program.pointer.pointer_y = 5;
    machine.set_position(5, 5);
  }
  Frame screen() const {
    Frame f;
    std::copy_n(machine.frame(), f.size(), f.begin());
    return f;
  }
  // Rows of the box with white text on them, while the box waited.
  std::set<int> text_rows() const {
    std::set<int> rows;
    for (int y = 60; y < 141; ++y)
      for (int x = 100; x < 224; ++x)
        if (keyboard.seen[y * 320 + x] == white) rows.insert(y);
    return rows;
  }
};

std::set<int> five_rows_from(std::vector<int> tops) {
  std::set<int> rows;
  for (int top : tops)
    for (int r = 0; r < 5; ++r) rows.insert(top + r);
  return rows;
}

TEST_F(DialogBox, ShowsTheFaceTitleAndMessageAndRestoresTheScreen) {
  machine.type("o");
  EXPECT_EQ(dialog_box(program.ui(), "NOTEWRIGHT 1.0", "ARE YOU SURE ?"), 1);
  const Frame& shown = keyboard.seen;
  // The face from the sprite sheet, where no text lies on it.
  EXPECT_EQ(shown[60 * 320 + 100], 0);
  EXPECT_EQ(shown[140 * 320 + 223], (123 + 80) % 12);
  // The title at width 2 centred on x 163: 14 characters of 8 pixels from x 107.
  EXPECT_EQ(test::read_text(shown.data(), 107, 65, 14, white, 2), "NOTEWRIGHT 1.0");
  EXPECT_EQ(test::read_text(shown.data(), 107, 94, 14, white, 2), "ARE YOU SURE ?");
  // 14 / 15 rounds to 1: two lines, at y 94 and an empty one at y 100.
  EXPECT_EQ(text_rows(), five_rows_from({65, 94}));
  EXPECT_EQ(screen(), before);
}

TEST_F(DialogBox, TheMessageIsCutEveryFifteenCharactersAndCentred) {
  struct Case {
    std::string message;
    std::vector<std::pair<int, std::string>> lines;  // y and text of the lines with characters
    std::vector<int> text_tops;
  };
  const std::vector<Case> cases = {
      {"OK", {{97, "OK"}}, {65, 97}},  // 2 / 15 rounds to 0: one line
      {"DISK FULL", {{94, "DISK FULL"}}, {65, 94}},
      {"ABCDEFGHIJKLMNOPQRST", {{94, "ABCDEFGHIJKLMNO"}, {100, "PQRST"}}, {65, 94, 100}},
      {"FILE NOT FOUND IN THIS FOLDER", {{91, "FILE NOT FOUND"}, {97, "IN THIS FOLDER"}}, {65, 91, 97}},
  };
  for (const Case& c : cases) {
    machine.type("c");
    EXPECT_EQ(dialog_box(program.ui(), "T", c.message), 2);
    for (const auto& [y, text] : c.lines) {
      const int x = 163 - 4 * static_cast<int>(text.size());
      EXPECT_EQ(test::read_text(keyboard.seen.data(), x, y, static_cast<int>(text.size()), white, 2), text)
          << c.message;
    }
    EXPECT_EQ(text_rows(), five_rows_from(c.text_tops)) << c.message;
    EXPECT_EQ(screen(), before) << c.message;
  }
}

TEST_F(DialogBox, AnswersFromTheButtonsAndIgnoresEverythingElse) {
  struct Case {
    const char* what;
    void (*script)(HeadlessMachine&);
    int answer;
  };
  const std::vector<Case> cases = {
      {"OK button", [](HeadlessMachine& m) { m.click(130, 129); }, 1},
      {"CANCEL button", [](HeadlessMachine& m) { m.click(190, 129); }, 2},
      {"OK top left", [](HeadlessMachine& m) { m.click(110, 126); }, 1},
      {"OK bottom right", [](HeadlessMachine& m) { m.click(157, 132); }, 1},
      {"Insert on OK", [](HeadlessMachine& m) { m.move(130, 129); m.press_extended(key::insert); }, 1},
      {"CANCEL top left", [](HeadlessMachine& m) { m.click(166, 126); }, 2},
      {"CANCEL bottom right", [](HeadlessMachine& m) { m.click(213, 132); }, 2},
      {"edges are outside",
       [](HeadlessMachine& m) {
         m.click(109, 129);
         m.click(158, 129);
         m.click(130, 125);
         m.click(130, 133);
         m.click(165, 129);
         m.click(214, 129);
         m.click(190, 133);
         m.type("c");
       },
       2},
      {"Escape, a right press and other letters do nothing",
       [](HeadlessMachine& m) {
         m.press(std::string(1, key::escape));
         m.right_click(130, 129);
         m.type("xyz");
         m.move(20, 20);
         m.press_extended(key::insert);  // a left click where the pointer stands: on no button
         m.type("o");
       },
       1},
  };
  for (const Case& c : cases) {
    c.script(machine);
    EXPECT_EQ(dialog_box(program.ui(), "NOTEWRIGHT 1.0", "ARE YOU SURE ?"), c.answer) << c.what;
    EXPECT_TRUE(machine.script_done()) << c.what;
    EXPECT_EQ(screen(), before) << c.what;
    program.pointer.pointer_x = 5;
    program.pointer.pointer_y = 5;
    machine.set_position(5, 5);
  }
}

}  // namespace
}  // namespace nw
