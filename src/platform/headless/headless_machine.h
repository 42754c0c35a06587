#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host/host_files.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/vga_state.h"

namespace nw {

// The PC without a window or a sound card, for tests and the command line. Deterministic: time is
// virtual and advances only when the program waits (a retrace, an input status read, or a poll of
// an empty keyboard that finds nothing has happened since the last one). Audio is rendered offline
// as time advances, through the same engine the real program uses.
//
// Input comes from a script of steps. A step is released when the program reads the keyboard and
// finds it empty, once the step's frame has come; a program that idles (asks again with nothing
// happened in between) makes virtual time jump to that frame. When the script has run out and
// the program idles, it ends as QUIT confirmed ends it (ProgramEnd).
class HeadlessMachine final : public Display, public Keyboard, public Mouse, public Clock {
 public:
  static constexpr uint64_t frame_clock_hz = vga_dot_clock_hz;
  static constexpr uint64_t frame_clock_per_frame = vga_dots_per_frame;
  // Virtual time counts the VGA's slices of a frame: an input status read costs one.
  static constexpr int subframes = static_cast<int>(vga_slices_per_frame);

  explicit HeadlessMachine(uint32_t sample_rate = 48000);

  Machine machine() { return Machine{*this, *this, *this, engine_, files_, this}; }
  AudioEngine& engine() { return engine_; }
  HostFiles& files() { return files_; }

  // --- the script -----------------------------------------------------------------------------
  // Each step waits `wait_frames` frames after the previous step was released.
  void press(const std::string& key_string, int wait_frames = 0);  // one key string
  void type(const std::string& characters, int wait_frames = 0);   // one step per character
  void press_extended(unsigned char scan, int wait_frames = 0);
  void click(int x, int y, int wait_frames = 0);        // move there, then one left press
  void right_click(int x, int y, int wait_frames = 0);
  void click_both(int x, int y, int wait_frames = 0);  // left and right pressed together
  void move(int x, int y, int wait_frames = 0);
  void wheel(int notches, int wait_frames = 0);  // positive away from the user
  // The user drops a file (a host path) on the window.
  void drop_file(const std::string& path, int wait_frames = 0);
  // Runs `check` when the program next waits for input at this point of the script: a test's
  // look at the screen or the song in the middle of a flow (a help screen still open, say).
  void call(std::function<void()> check, int wait_frames = 0);
  bool script_done() const { return script_.empty(); }
  // Virtual frames allowed after the script has run out before the program is ended anyway
  // (a play screen never idles; it ends when its Escape never comes).
  void set_run_out_frames(uint64_t frames) { run_out_frames_ = frames; }

  // --- what the tests look at -----------------------------------------------------------------
  const uint8_t* frame() const { return vga_.frame.data(); }
  uint8_t pixel(int x, int y) const { return vga_.frame[static_cast<size_t>(y) * screen_width + x]; }
  // Writes the screen as a PNG with the palette's colours: what a failing test shows.
  bool save_png(const std::filesystem::path& path, std::string* error = nullptr) const;
  const std::array<uint8_t, 768>& dac() const { return vga_.dac; }  // red, green, blue per entry
  uint64_t frame_count() const { return time_ / subframes; }
  uint64_t retrace_waits() const { return retrace_waits_; }
  void capture_audio(bool on) { capture_ = on; }
  const std::vector<int16_t>& audio() const { return audio_; }  // interleaved stereo
  void clear_audio() { audio_.clear(); }
  // Advance virtual time by whole frames (rendering audio), as if the program waited.
  void advance_frames(uint64_t frames);
  // Puts a press straight into the driver's count (a click made outside any poll).
  void inject_press(int button) { count_press(mouse_, button); }

  // --- Display --------------------------------------------------------------------------------
  uint8_t* frame_buffer() override { return vga_.frame.data(); }
  void set_video_mode() override;
  void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override;
  void wait_retrace() override;
  bool retrace_in_progress() override;
  void set_title(const std::string& title) override { title_ = title; }
  void set_close_guard(std::function<bool()> guard) override { close_guard_ = std::move(guard); }
  // The user closes the window here (a step of the script, like a key).
  void close_window(int wait_frames = 0);
  const std::string& title() const { return title_; }
  void set_window_settings(const WindowSettings& settings) override { window_ = settings; }
  WindowSettings window_settings() override { return window_; }
  std::string take_dropped_file() override;

  // --- Keyboard -------------------------------------------------------------------------------
  std::string read_key() override;
  int set_typematic() override { return 0; }
  void set_idle_task(std::function<void()> task) override { idle_task_ = std::move(task); }

  // --- Clock: virtual time ------------------------------------------------------------------------
  uint64_t elapsed_ms() override { return time_ * 1000 * frame_clock_per_frame / (frame_clock_hz * subframes); }

  // --- Mouse ----------------------------------------------------------------------------------
  int reset() override;
  void read_position(int& x, int& y) override;
  void set_position(int x, int y) override;
  int read_press_count(int button) override;
  void set_horizontal_range(int min_x, int max_x) override;
  void set_vertical_range(int min_y, int max_y) override;
  int read_wheel() override;

 private:
  struct Step {
    enum class Kind { key, move, press, wheel, drop, call } kind = Kind::key;
    std::function<void()> check;
    std::string key_string;
    int x = 0, y = 0, button = 0;  // button 0 left, 1 right, 2 both; x the wheel's notches
    int wait_frames = 0;
  };
  void push(Step step);
  void push_press(int x, int y, int button, int wait_frames);
  void release(const Step& step);
  void advance_to(uint64_t time);  // in subframes
  uint64_t due_time() const;

  AudioEngine engine_;
  HostFiles files_;
  VgaState vga_;
  std::deque<Step> script_;
  std::deque<std::string> keys_;
  uint64_t time_ = 0;              // subframes since power-on
  uint64_t last_release_time_ = 0;
  uint64_t run_out_frames_ = 70 * 600;
  uint64_t run_out_since_ = 0;
  bool idle_ = false;              // the last keyboard read found nothing and nothing happened since
  bool mouse_pending_ = false;     // a released mouse step the program has not read yet
  Step::Kind pending_kind_ = Step::Kind::key;
  uint64_t retrace_waits_ = 0;
  MouseDriver mouse_;
  bool capture_ = false;
  std::vector<int16_t> audio_;
  std::string title_ = "NOTEWRIGHT";
  WindowSettings window_;
  std::deque<std::string> dropped_files_;
  std::function<bool()> close_guard_;
  std::function<void()> idle_task_;
};

}  // namespace nw
