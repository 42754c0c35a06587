#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "shell/main_screen.h"
#include "shell/panel.h"
#include "support/screen_reader.h"
#include "program/program.h"
#include "shell/tracker.h"

namespace nw::test {

// The whole tracker on the headless machine: queue a script, then run() starts the program (start-up,
// panel, main loop) and returns when the program ends (QUIT confirmed, or the script ran out and the
// program waited for more input). A later run() goes on where the loop stopped, waiting for input
// (the STATUS line is not redrawn), with the next script. Before it stops, the pointer is moved to
// the bottom-right corner, where it is one pixel, so that it hides nothing a test looks at.
// A test that runs several trackers one after the other (a crash and a restart) makes more rigs.
struct TrackerRig {
  HeadlessMachine machine;
  Program program{machine.machine()};
  bool started = false;
  std::string song_file;  // what the command line names, opened at start

  int run() {
    machine.move(319, 199);
    if (!started) {
      started = true;
      const int status = run_tracker(program, {}, song_file);
      EXPECT_EQ(status, 0) << "the tracker did not start";
      return status;
    }
    try {
      run_main_loop(program, false);
    } catch (const ProgramEnd&) {
    }
    return 0;
  }
  uint8_t* screen() { return machine.frame_buffer(); }
  // A panel value as the user reads it ("ADL", "004").
  std::string field(int y) { return read_text(screen(), panel::value_x, y, 3, 0); }
  // Whether the device button of device 1..3 is lit (its song is open).
  bool device_lit(int device) {
    const int x = main_screen::device_x + 1, y = main_screen::device_y(device - 1) + 1;
    return machine.pixel(x, y) == (program.main_screen_picture().at(static_cast<uint16_t>(320 * y + x)) ^ 3);
  }
  // The STATUS line as the main loop draws a message.
  bool status_line_shows(const std::string& message) {
    std::vector<uint8_t> expected(screen(), screen() + 65536);
    fill_screen_rect(expected.data(), main_screen::status_x, main_screen::status_y, main_screen::status_w, 5, 2);
    draw_text(expected.data(), message, main_screen::status_x, main_screen::status_y, 12, 1);
    for (int y = main_screen::status_y; y < main_screen::status_y + 5; ++y)
      for (int x = main_screen::status_x; x < main_screen::status_x + main_screen::status_w; ++x)
        if (expected[static_cast<size_t>(320 * y + x)] != machine.pixel(x, y)) return false;
    return true;
  }

  // Clicks in the middle of the main screen's controls.
  void click_menu(int slot, int wait_frames = 0) {
    machine.click(main_screen::menu_x(slot % 5) + 19, main_screen::menu_y(slot / 5) + 4, wait_frames);
  }
  void click_arrow(int index, int wait_frames = 0) {
    machine.click(91 + 8 * (index % 2), 11 * (index / 2) + 5, wait_frames);
  }
  void click_device(int row, int wait_frames = 0) { machine.click(112, 11 * row + 4, wait_frames); }
  // A song open for `device` (1 SPK, 2 ADL, 3 SBP) with the DEVICE and VOICES chosen first.
  void open_song(int device_choice, int voices, int device_button_row) {
    for (int i = 0; i < device_choice; ++i) click_arrow(12);
    for (int i = 1; i < voices; ++i) click_arrow(14);
    click_device(device_button_row);
  }
};

struct TrackerFixture : ::testing::Test, TrackerRig {};

}  // namespace nw::test
