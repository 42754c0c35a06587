#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/panel.h"
#include "song/song_layout.h"
#include "editors/fm_voice_editor.h"
#include "editors/fm_voice_editor_fields.h"
#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "support/screen_reader.h"

namespace nw::test {

// Where a user clicks each control of the voice panel (the middle of its button).
inline std::pair<int, int> fm_exit_point() { return {11, 125}; }
inline std::pair<int, int> fm_on_off_point() { return {80, 125}; }
inline std::pair<int, int> fm_test_point() { return {149, 125}; }
inline std::pair<int, int> fm_grid_point(int button) {
  const int grid = button / 14, row = button % 14 / 2, down = button % 2;
  return {(grid == 0 ? 61 : 140) + 12 * down, 135 + 9 * row};
}
inline constexpr int fm_up(int field) { return 2 * field; }
inline constexpr int fm_down(int field) { return 2 * field + 1; }

// The editor run directly on a program over the headless machine. The pictures hold recognisable
// patterns (no white in them), so the tests can tell the panel, the main picture, highlights and
// drawn values apart.
struct FmEditorTest : ::testing::Test {
  HeadlessMachine machine;
  Program program{machine.machine()};

  static constexpr int parked_pointer_x = 300, parked_pointer_y = 5;

  static uint8_t sprite_pixel(int x, int y) { return static_cast<uint8_t>(64 + (x * 3 + y) % 40); }
  static uint8_t main_pixel(int x, int y) { return static_cast<uint8_t>(128 + (x + 5 * y) % 60); }

  FmEditorTest() {
    program.panel_redraw = draw_panel_field;  // the shell's part, as start-up wires it
    program.pointer.has_mouse = 1;
    program.song.active_device = 2;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        program.sprite_sheet_picture().at(static_cast<uint16_t>(320 * y + x)) = sprite_pixel(x, y);
        program.main_screen_picture().at(static_cast<uint16_t>(320 * y + x)) = main_pixel(x, y);
      }
    machine.engine().set_recording(true);
  }

  uint8_t& record(int instrument, int index) {
    return program.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(instrument) + index));
  }
  std::array<uint8_t, 64> record_bytes(int instrument) {
    std::array<uint8_t, 64> bytes{};
    for (int i = 0; i < 64; ++i) bytes[i] = record(instrument, i);
    return bytes;
  }
  void set_record(int instrument, const std::array<uint8_t, 13>& voice) {
    for (int i = 0; i < 13; ++i) record(instrument, i) = voice[i];
  }

  void click(std::pair<int, int> at, int wait_frames = 0) { machine.click(at.first, at.second, wait_frames); }
  void click_grid(int button, int times = 1) {
    for (int i = 0; i < times; ++i) click(fm_grid_point(button));
  }

  // Runs the editor on the script so far. Returns true when EXIT left it; false when the script
  // ran out while it still waited, which leaves the screen as the user last saw it. The pointer is
  // moved out of the way first, up to the menu, so that it does not cover the panel then; after
  // EXIT that move is still waiting and the next run takes it first.
  bool run(int instrument) {
    machine.move(parked_pointer_x, parked_pointer_y);
    try {
      edit_fm_voice(program, instrument);
      return true;
    } catch (const ProgramEnd&) {
      return false;
    }
  }

  // The text in a field's value box, as the user reads it.
  std::string shown(int field) {
    const bool left = field < 7;
    return read_text(machine.frame(), left ? 43 : 122, 133 + 9 * (left ? field : field - 7), 3, 12);
  }

  // Whether every pixel of a rectangle is the sprite sheet's pixel XOR `x`.
  bool panel_rect_is(int x0, int y0, int w, int h, uint8_t x) {
    for (int y = y0; y < y0 + h; ++y)
      for (int xx = x0; xx < x0 + w; ++xx)
        if (machine.pixel(xx, y) != (sprite_pixel(xx, y) ^ x)) return false;
    return true;
  }
  bool on_off_highlighted() { return panel_rect_is(39, 121, 83, 9, 3); }
  bool on_off_plain() { return panel_rect_is(39, 121, 83, 9, 0); }
  bool test_highlighted() { return panel_rect_is(140, 121, 19, 9, 3); }
  bool test_plain() { return panel_rect_is(140, 121, 19, 9, 0); }

  std::vector<std::pair<int, int>> opl_writes() {
    std::vector<std::pair<int, int>> writes;
    for (const PortEvent& e : machine.engine().take_recording())
      if (e.op == PortOp::opl_write) writes.emplace_back(e.reg, e.value);
    return writes;
  }
};

}  // namespace nw::test
