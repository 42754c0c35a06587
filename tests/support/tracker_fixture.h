#pragma once
#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"
#include "shell/main_screen.h"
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

  int run() {
    machine.move(319, 199);
    if (!started) {
      started = true;
      const int status = run_tracker(program);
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
