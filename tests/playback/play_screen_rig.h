#pragma once
// A program over the headless machine with a song set up in memory, for driving the play screens
// and looking at what they leave: the port log with tick times, the DAC after every bar update,
// the frames that passed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "playback/channel_bars.h"
#include "screen/palette.h"
#include "sequencer_test_support.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "song/session.h"

namespace nw::test {

using Dac = std::array<uint8_t, 768>;

// The display as the program sees it, passed through to the headless machine, keeping a copy of
// the DAC each time time moves on after palette writes: one copy per bar update or fade step.
class DacWatch final : public Display {
 public:
  explicit DacWatch(HeadlessMachine& m) : m_(m) {}

  uint8_t* frame_buffer() override { return m_.frame_buffer(); }
  void set_video_mode() override { m_.set_video_mode(); }
  void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override {
    m_.set_palette_entry(index, red, green, blue);
    written_ = true;
  }
  void wait_retrace() override {
    keep();
    m_.wait_retrace();
  }
  bool retrace_in_progress() override {
    keep();
    return m_.retrace_in_progress();
  }

  void forget() {
    written_ = false;
    updates_.clear();
  }
  const std::vector<Dac>& updates() {
    keep();
    return updates_;
  }

 private:
  void keep() {
    if (written_) updates_.push_back(m_.dac());
    written_ = false;
  }
  HeadlessMachine& m_;
  bool written_ = false;
  std::vector<Dac> updates_;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Names the cases of a parameterised table after their `name`.
template <typename Case>
std::string case_named(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

inline Rgb dac_entry(const Dac& dac, int index) { return {dac[3 * index], dac[3 * index + 1], dac[3 * index + 2]}; }

struct SongSetup {
  int active_device = 2;  // 1 SPK, 2 ADL, 3 SBP
  int device_choice = 1;  // 2 doubles the tracks: two per voice
  int tracks = 1;
  std::vector<uint8_t> orders = {0};
  int restart = 0;
  int position = 0;
  uint16_t divisor = default_timer_divisor;
  std::vector<CellAt> cells = {};
};

struct PlayScreenRig {
  HeadlessMachine m;
  DacWatch watch{m};
  Program p{Machine{watch, m, m, m.engine(), m.files()}};

  // Entry 2's colour and a gradient unlike every colour the bars start with, so that each state
  // of a bar can be told apart.
  static constexpr Rgb background{17, 0, 44};

  PlayScreenRig() {
    for (int k = 0; k < 16; ++k) {
      p.flash_gradient[3 * k] = static_cast<uint8_t>(25 + 2 * k);
      p.flash_gradient[3 * k + 1] = static_cast<uint8_t>(3 * k);
      p.flash_gradient[3 * k + 2] = static_cast<uint8_t>(63 - k);
    }
    set_palette_entry(watch, p.palette, bar_background_entry, background.r, background.g, background.b);
    for (int c = 16; c < 240; ++c)
      set_palette_entry(watch, p.palette, static_cast<uint8_t>(c), static_cast<uint8_t>(c % 7),
                        static_cast<uint8_t>(c % 11), static_cast<uint8_t>(c % 5));
    watch.forget();  // the set-up is not an update
    m.engine().set_recording(true);
  }

  void open(const SongSetup& s) {
    Song& song = p.song;
    song.active_device = s.active_device;
    p.session.device_choice = s.device_choice;
    set_song_value(song, SongValue::tracks, s.tracks);
    song.song_length = static_cast<int>(s.orders.size());
    song.restart_position = s.restart;
    p.session.position = s.position;
    song.timer_divisor = s.divisor;
    int highest = 0;
    for (size_t i = 0; i < s.orders.size(); ++i) {
      set_order_entry(p.song, static_cast<int>(i), s.orders[i]);
      highest = std::max<int>(highest, s.orders[i]);
    }
    song.pattern_count = highest + 1;
    follow_order(p.session, p.song);
    for (int i = 0; i < fm_voice_size; ++i)
      p.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(1) + i)) = test_voice[i];
    for (const CellAt& c : s.cells) {
      const uint16_t at = cell_offset(s.tracks, c.pattern, c.row, c.track);
      p.song.pattern_store.at(at) = c.note;
      p.song.pattern_store.at(static_cast<uint16_t>(at + 1)) = c.instrument;
      p.song.pattern_store.at(static_cast<uint16_t>(at + 2)) = c.effect;
      p.song.pattern_store.at(static_cast<uint16_t>(at + 3)) = c.parameter;
    }
  }

  std::vector<PortEvent> log() {
    for (const PortEvent& e : m.engine().take_recording()) events.push_back(e);
    return events;
  }
  std::vector<PortEvent> events;

  static double samples_per_frame() {
    return 48000.0 * HeadlessMachine::frame_clock_per_frame / HeadlessMachine::frame_clock_hz;
  }
};

// Key-on writes made by the tick: "tick channel" with "L:"/"R:" for one chip of a stereo pair.
inline std::vector<std::string> notes_struck(const std::vector<PortEvent>& log) {
  std::vector<std::string> out;
  for (const PortEvent& e : log) {
    if (!e.in_tick || e.op != PortOp::opl_write || e.reg < 0xB0 || e.reg > 0xB8 || (e.value & 0x20) == 0) continue;
    const std::string chip = e.chip == OplChip::left ? "L:" : e.chip == OplChip::right ? "R:" : "";
    out.push_back(std::to_string(e.tick) + " " + chip + std::to_string(e.reg - 0xB0));
  }
  return out;
}

inline const PortEvent* first_event(const std::vector<PortEvent>& log, PortOp op) {
  for (const PortEvent& e : log)
    if (e.op == op) return &e;
  return nullptr;
}

inline const PortEvent* last_event(const std::vector<PortEvent>& log, PortOp op) {
  const PortEvent* found = nullptr;
  for (const PortEvent& e : log)
    if (e.op == op) found = &e;
  return found;
}

}  // namespace nw::test
