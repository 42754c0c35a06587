#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/pattern_editor.h"
#include "editors/pattern_editor_grid.h"
#include "platform/headless/headless_machine.h"
#include "platform/keyboard.h"
#include "shell/program.h"
#include "song/song_layout.h"
#include "song/song_state.h"
#include "support/screen_reader.h"

namespace nw::test {

using Frame = std::array<uint8_t, 64000>;
using Cell = std::array<uint8_t, 4>;

// The keyboard as the editor reads it, keeping a picture of the screen each time a key is handed
// over: that is the screen the user saw when pressing it (cursor marks included).
class KeyTap final : public Keyboard {
 public:
  explicit KeyTap(HeadlessMachine& machine) : machine_(machine) {}
  std::string read_key() override {
    std::string key = machine_.read_key();
    if (!key.empty()) {
      Frame f;
      std::copy(machine_.frame(), machine_.frame() + f.size(), f.begin());
      seen.push_back(f);
    }
    return key;
  }
  int set_typematic() override { return 0; }
  std::vector<Frame> seen;

 private:
  HeadlessMachine& machine_;
};

inline std::string up() { return key::extended(key::up); }
inline std::string down() { return key::extended(key::down); }
inline std::string left() { return key::extended(key::left); }
inline std::string right() { return key::extended(key::right); }
inline std::string fkey(int n) { return key::extended(static_cast<unsigned char>(key::f1 + n - 1)); }
inline std::string insert() { return key::extended(key::insert); }
inline std::string del() { return key::extended(key::del); }
inline std::string escape() { return std::string(1, key::escape); }
inline std::vector<std::string> repeat(const std::string& k, int n) { return std::vector<std::string>(n, k); }
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A song opened in a fresh program, and the pattern editor run on it with a script of keys.
struct PatternEditorTest : ::testing::Test {
  HeadlessMachine machine;
  KeyTap tap{machine};
  Program program{Machine{machine, tap, machine, machine.engine(), machine.files()}};

  // device 1 speaker, 2 AdLib, 3 SB Pro (which doubles the tracks).
  void open_song(int device, int voices) {
    program.song.device_choice = device - 1;
    program.song.voices = voices;
    start_song(program.song, device);
  }
  int tracks() const { return program.song.tracks; }

  Cell cell(int pattern, int row, int track) {
    Cell c{};
    const uint16_t o = cell_offset(tracks(), pattern, row, track);
    for (int i = 0; i < 4; ++i) c[i] = program.pattern_store().at(static_cast<uint16_t>(o + i));
    return c;
  }
  void set_cell(int pattern, int row, int track, Cell c) {
    const uint16_t o = cell_offset(tracks(), pattern, row, track);
    for (int i = 0; i < 4; ++i) program.pattern_store().at(static_cast<uint16_t>(o + i)) = c[i];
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

  // Runs the editor on the keys, then Escape.
  void edit(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) machine.press(k);
    machine.press(escape());
    edit_pattern(program);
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
