#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/pattern_editor.h"
#include "editors/pattern_editor_grid.h"
#include "platform/headless/headless_machine.h"
#include "platform/keyboard.h"
#include "files/error_report.h"
#include "shell/main_screen.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "song/session.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {

using Frame = std::array<uint8_t, 64000>;
using Cell = std::array<uint8_t, 4>;
using Keys = std::vector<std::string>;

inline std::string up() { return key::extended(key::up); }
inline std::string down() { return key::extended(key::down); }
inline std::string left() { return key::extended(key::left); }
inline std::string right() { return key::extended(key::right); }
inline std::string fkey(int n) { return key::extended(static_cast<unsigned char>(key::f1 + n - 1)); }
inline std::string insert() { return key::extended(key::insert); }
inline std::string del() { return key::extended(key::del); }
inline std::string escape() { return std::string(1, key::escape); }
inline Keys repeat(const std::string& k, int n) { return Keys(static_cast<size_t>(n), k); }
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The whole tracker, driven from its main screen: a song opened with the panel's arrows and a
// device button, the pattern editor entered with E, keys, and left with Escape.
struct PatternEditorTest : TrackerFixture {
  // The screen as the user saw it each time the editor waited for a key of the last edit() (cursor
  // marks included): before the first key, ..., before Escape.
  std::vector<Frame> seen;

  // Opens a song for device 1 (SPK), 2 (ADL) or 3 (SBP, two tracks per voice), closing the open
  // one first (answering OK when it asks, the song having changes not saved); DEVICE and VOICES
  // are stepped down to SPK and 1 before they are chosen.
  void start(int device, int voices) {
    if (program.song.active_device != 0) {
      click_device(program.song.active_device - 1);
      if (program.history.modified()) machine.press("O");
    }
    for (int i = 0; i < 2; ++i) click_arrow(13);
    for (int i = 0; i < 8; ++i) click_arrow(15);
    open_song(device - 1, voices, device - 1);
    run();
    ASSERT_EQ(program.song.active_device, device);
  }
  // NUM PATT up as far as needed, then PATTERN up or down to pattern p at the current position.
  void choose_pattern(int p) {
    for (int i = program.song.pattern_count; i <= p; ++i) click_arrow(6);
    const int steps = p - program.session.current_pattern;
    for (int i = 0; i < std::abs(steps); ++i) click_arrow(steps > 0 ? 4 : 5);
    run();
    ASSERT_EQ(program.session.current_pattern, p);
  }
  // INSTRUM up or down on the panel to instrument k.
  void choose_instrument(int k) {
    const int steps = k - program.session.current_instrument;
    for (int i = 0; i < std::abs(steps); ++i) click_arrow(steps > 0 ? 10 : 11);
    run();
    ASSERT_EQ(program.session.current_instrument, k);
  }

  // E, the keys, Escape; back on the main screen when the script has run out.
  void edit(const Keys& keys) {
    seen.clear();
    machine.type("E");
    const auto look = [this] { seen.push_back(frame_copy()); };
    for (const std::string& k : keys) {
      machine.call(look);
      machine.press(k);
    }
    machine.call(look);
    machine.press(escape());
    run();
    ASSERT_EQ(seen.size(), keys.size() + 1) << "the editor did not take every key";
  }

  int tracks() const { return program.song.tracks; }
  Cell cell(int pattern, int row, int track) {
    Cell c{};
    const uint16_t o = cell_offset(tracks(), pattern, row, track);
    for (int i = 0; i < 4; ++i) c[i] = program.song.pattern_store.at(static_cast<uint16_t>(o + i));
    return c;
  }
  // Puts a cell into the song as a loaded file would.
  void set_cell(int pattern, int row, int track, Cell c) {
    const uint16_t o = cell_offset(tracks(), pattern, row, track);
    for (int i = 0; i < 4; ++i) program.song.pattern_store.at(static_cast<uint16_t>(o + i)) = c[i];
  }
  // Every cell of a pattern different from its neighbours, with notes, instruments above and
  // below 16, effects and parameters.
  void fill_pattern(int pattern) {
    for (int row = 0; row < rows_per_pattern; ++row)
      for (int t = 0; t < tracks(); ++t) {
        const int n = row * 31 + t * 7 + pattern;
        set_cell(pattern, row, t,
                 Cell{static_cast<uint8_t>(n % 5 == 0 ? 0 : (n % 8) * 16 + 1 + n % 12),
                      static_cast<uint8_t>(n % 40), static_cast<uint8_t>(n % 16), static_cast<uint8_t>(n * 13)});
      }
  }

  const uint8_t* frame() const { return machine.frame(); }
  Frame frame_copy() const {
    Frame f;
    std::copy(machine.frame(), machine.frame() + f.size(), f.begin());
    return f;
  }
  // What a track column shows on the line at y: note, instrument, effect, parameter as read.
  std::string column_text(int column, int y) const {
    return read_text(frame(), pattern_grid::column_x(column), y, 8, pattern_grid::text_colour);
  }
  std::string row_number(int y) const {
    return read_text(frame(), pattern_grid::row_number_x, y, 2, pattern_grid::text_colour);
  }
  std::string status_line() const {
    return read_trimmed(frame(), main_screen::status_x, main_screen::status_y, 65, 12);
  }
};

// The x of the cursor marks (colours 5, 6, 6, 5 on lines 160 and 166) in a frame, or -1.
inline int cursor_mark_x(const Frame& f) {
  for (int x = 0; x + 3 < 320; ++x) {
    const auto at = [&](int y, int i) { return f[y * 320 + x + i]; };
    bool found = true;
    for (int y : {pattern_grid::mark_upper_y, pattern_grid::mark_lower_y})
      found = found && at(y, 0) == 5 && at(y, 1) == 6 && at(y, 2) == 6 && at(y, 3) == 5;
    if (found) return x;
  }
  return -1;
}

}  // namespace nw::test
