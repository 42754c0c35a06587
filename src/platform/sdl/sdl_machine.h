#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host/host_files.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/frame_clock.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/vga_state.h"

union SDL_Event;

namespace nw {

class SdlAudioDevice;

struct SdlOptions {
  SdlScreenOptions screen;
  bool sound = true;  // open the audio device (without it the engine still keeps time)
  int buffer_frames = 128;  // the audio device's first buffer: 128, 256 or 512 frames
  // Print on standard error when the first picture (a frame with anything but colour 0 in it)
  // reaches the window, as nanoseconds since the epoch, for timing the start-up from outside.
  bool report_first_picture = false;
};

// Takes one command-line word meant for the window: --scale=N (1 to 16), --square-pixels,
// --fullscreen, --no-sound, --sound, --report-first-picture. False when the word is none of them
// (or N is out of range).
bool parse_sdl_option(std::string_view word, SdlOptions& options);
// One line per option, for the program's --help.
inline constexpr const char* sdl_options_help =
    "  --scale=N          zoom the window N times (1 to 16; default the largest that fits)\n"
    "  --square-pixels    square pixels instead of the 4:3 picture of a VGA monitor\n"
    "  --fullscreen       start in full screen (Alt+Enter toggles it)\n"
    "  --no-sound         do not open the sound device\n"
    "  --sound            open it even when the settings have the sound off\n"
    "  --report-first-picture  print the wall-clock time the first picture is shown (ns)\n";

// The PC of the real program: a window for the VGA, the desktop's keyboard and mouse, and the
// host's sound device behind the audio engine.
//
// The screen is shown when it changed, at the next 70 Hz frame boundary that the program waits
// for, or when it reads the keyboard or the mouse; so a busy loop still shows what it draws.
// Waiting costs no processor time: the key reader blocks in the event queue until an event or the
// next frame when asked again with nothing having happened in between (no drawing, no palette
// change, no retrace wait, no input), or the fourth frame once that has gone on for a second; a
// poll of the retrace bit sleeps until the bit changes.
//
// Alt+Enter toggles full screen; a file dropped on the window waits for take_dropped_file; F12 writes the picture as notewright-NNNN.png in the current
// folder and prints the name. Closing the window ends the program (ProgramEnd) wherever it waits.
class SdlMachine final : public Display, public Keyboard, public Mouse, public Clock {
 public:
  // Throws std::runtime_error when no window can be opened. A missing sound device is no failure:
  // see sound_error().
  explicit SdlMachine(const SdlOptions& options = {});
  ~SdlMachine() override;
  SdlMachine(const SdlMachine&) = delete;
  SdlMachine& operator=(const SdlMachine&) = delete;

  Machine machine() { return Machine{*this, *this, *this, engine_, files_, this}; }
  AudioEngine& engine() { return engine_; }
  HostFiles& files() { return files_; }
  // Why there is no sound, or empty when the device plays. The device opens on a thread of its
  // own while the program starts (a device that cannot be opened is reported on standard error
  // from there); these wait until it has.
  std::string sound_error() const;
  // The frames the sound device (or its silent clock) renders at a time, 0 with sound off; and
  // the underruns it has counted.
  uint16_t audio_buffer_frames() const;
  uint64_t audio_underruns() const;

  const std::array<uint8_t, 768>& dac() const { return vga_.dac; }
  // Writes the picture as the next free notewright-NNNN.png in the current folder; returns the
  // name, or empty when it could not be written (the reason goes to standard error).
  std::string save_screenshot();

  // --- Display --------------------------------------------------------------------------------
  uint8_t* frame_buffer() override { return vga_.frame.data(); }
  void set_video_mode() override;
  void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override;
  void wait_retrace() override;
  bool retrace_in_progress() override;
  void set_title(const std::string& title) override { screen_.set_title(title); }
  void set_close_guard(std::function<bool()> guard) override { close_guard_ = std::move(guard); }
  void set_window_settings(const WindowSettings& settings) override;
  WindowSettings window_settings() override { return screen_.settings(); }
  int largest_window_scale() override { return screen_.largest_scale(); }
  std::string take_dropped_file() override;

  // --- Keyboard -------------------------------------------------------------------------------
  std::string read_key() override;
  int set_typematic() override { return 0; }  // the repeat is the desktop's own
  void set_idle_task(std::function<void()> task) override { idle_task_ = std::move(task); }

  // --- Clock ----------------------------------------------------------------------------------
  uint64_t elapsed_ms() override;

  // --- Mouse ----------------------------------------------------------------------------------
  int reset() override;
  void read_position(int& x, int& y) override;
  void set_position(int x, int y) override;
  int read_press_count(int button) override;
  void set_horizontal_range(int min_x, int max_x) override;
  void set_vertical_range(int min_y, int max_y) override;
  int read_wheel() override;

 private:
  using time_point = FrameClock::time_point;
  bool present_if_changed();
  void wait_for_sound_device() const;
  bool handle_waiting_events();
  void handle(const SDL_Event& event);
  void handle_key_down(const SDL_Event& event);
  void wait_until(time_point when);
  void wait_for_event_or_frame(uint64_t frames);
  void queue_key(std::string key_string);

  AudioEngine engine_;
  HostFiles files_;
  SdlScreen screen_;
  std::function<bool()> close_guard_;
  std::function<void()> idle_task_;
  std::unique_ptr<SdlAudioDevice> sound_;
  mutable std::thread sound_opener_;  // makes sound_; joined before sound_ is used
  FrameClock frame_clock_;

  VgaState vga_;
  std::array<uint8_t, screen_bytes> shown_{};  // the frame as the window has it
  bool palette_changed_ = true;
  bool expose_ = false;  // the window needs the picture again (uncovered, resized)
  bool idle_ = false;    // the last key read found nothing and nothing has happened since
  // Key reads in a row that found nothing, with nothing happening in between. After a second of
  // them the reader waits for an event or the fourth frame rather than the next: an idle tracker
  // wakes 18 times a second, not 70, and anything the user does still answers at once.
  uint64_t idle_reads_ = 0;
  static constexpr uint64_t idle_reads_before_slow = 70;
  static constexpr uint64_t slow_idle_frames = 4;
  bool last_retrace_answer_ = false;
  bool report_first_picture_ = false;  // still to be reported

  KeyBuffer keys_;
  std::deque<std::string> dropped_files_;
  std::string drop_text_;  // the text input that follows a keypad digit already queued

  MouseDriver mouse_;
};

// The first notewright-NNNN.png (from 0001) not yet in the folder; empty when all are taken.
std::string next_screenshot_name(const std::filesystem::path& folder);

}  // namespace nw
