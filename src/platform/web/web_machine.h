#pragma once
#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/frame_clock.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/vga_state.h"
#include "platform/web/web_files.h"
#include "platform/web/web_keys.h"

namespace nw {

// The PC of the page: a canvas for the VGA, the browser's keyboard and mouse, Web Audio behind the
// audio engine, and the persistent store for the drives. The only code that includes Emscripten.
//
// The program's waits (a retrace, a poll of the retrace bit, a key read that finds nothing again)
// sleep through Asyncify, which hands the browser its turn: the page's events then come in through
// the functions below and wait in the machine until the program reads them. A program that never
// waits still yields once a frame in its key reads.
//
// Sound: until the first click or key press the browser lets no audio start, and the engine is
// rendered into nowhere at the wall clock's pace (the silent clock), so a song plays on and the
// play screens move. After it the page's audio callback renders the engine; should the callback
// stop coming (the browser suspends the sound), the silent clock takes over again.
class WebMachine final : public Display, public Keyboard, public Mouse, public Clock {
 public:
  static constexpr uint32_t sample_rate_hz = 48000;

  // `store` is the folder of the persistent store (the drives).
  explicit WebMachine(const std::string& store);
  ~WebMachine() override;
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  Machine machine() { return Machine{*this, *this, *this, engine_, files_, this}; }
  AudioEngine& engine() { return engine_; }

  // --- what the page sends ---------------------------------------------------------------------
  // True when the key press is the program's (the page then keeps it from the browser).
  bool key_down(std::string_view code, std::string_view key_name, const WebModifiers& mods);
  // A move (button -1) or a press of button 0 (left) or 1 (right), at a pixel of the picture.
  void mouse_event(int x, int y, int button);
  // The audio callback: `frames` stereo frames; from the first call on the silent clock stops.
  void render_audio(int16_t* out, size_t frames);
  // The page copied files into the store (dropped, or opened with its button): a FILES BOX on the
  // screen lists them at once.
  void files_arrived();

  // --- Display --------------------------------------------------------------------------------
  uint8_t* frame_buffer() override { return vga_.frame.data(); }
  void set_video_mode() override;
  void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override;
  void wait_retrace() override;
  bool retrace_in_progress() override;
  void set_title(const std::string& title) override;

  // --- Keyboard -------------------------------------------------------------------------------
  std::string read_key() override;
  int set_typematic() override { return 0; }  // the repeat is the browser's own
  void set_idle_task(std::function<void()> task) override { idle_task_ = std::move(task); }

  // --- Clock ----------------------------------------------------------------------------------
  uint64_t elapsed_ms() override;

  // --- Mouse ----------------------------------------------------------------------------------
  int reset() override;
  void read_position(int& x, int& y) override;
  void set_position(int x, int y) override { move_pointer(mouse_, x, y); }
  int read_press_count(int button) override;
  void set_horizontal_range(int min_x, int max_x) override { limit_horizontal(mouse_, min_x, max_x); }
  void set_vertical_range(int min_y, int max_y) override { limit_vertical(mouse_, min_y, max_y); }

 private:
  using time_point = FrameClock::time_point;
  bool present_if_changed();
  void sleep_until(time_point when, bool wake_on_event);
  void yield_for(double ms);
  void run_silent_clock();
  void hand_over_saves();

  AudioEngine engine_;
  WebFiles files_;
  FrameClock frame_clock_;
  VgaState vga_;
  std::array<uint8_t, screen_bytes> shown_{};
  std::vector<uint8_t> rgba_;  // the picture as the canvas takes it
  bool palette_changed_ = true;
  bool idle_ = false;
  bool last_retrace_answer_ = false;
  uint64_t events_ = 0;  // page events taken so far, so a wait can tell that one came
  time_point last_yield_;
  time_point last_audio_{};  // the last audio callback
  time_point clock_start_;   // when the silent clock last (re)started
  uint64_t clock_samples_ = 0;  // rendered by the silent clock since then
  std::vector<int16_t> clock_scratch_;
  KeyBuffer keys_;
  MouseDriver mouse_;
  std::function<void()> idle_task_;
};

}  // namespace nw
