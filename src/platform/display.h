#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace nw {

inline constexpr int screen_width = 320;
inline constexpr int screen_height = 200;
inline constexpr int screen_bytes = screen_width * screen_height;

// How the desktop shows the picture: nothing the VGA knew, all of it the user's choice.
struct WindowSettings {
  int scale = 3;               // whole-number zoom of the window
  bool square_pixels = false;  // false: 4:3 like a VGA monitor, each pixel 1.2 times as tall as wide
  bool fullscreen = false;
  bool operator==(const WindowSettings&) const = default;
};

// The VGA in its 320 x 200 x 256 mode. The frame buffer is the screen: what is written is shown
// (the backend presents it at the next retrace or input read). It is 65536 bytes long so that the
// program's wrapping 16-bit offsets never leave it; bytes 64000 and up are never shown.
class Display {
 public:
  virtual ~Display() = default;

  virtual uint8_t* frame_buffer() = 0;
  // Mode 13h: the screen cleared to colour 0 and every palette entry black.
  virtual void set_video_mode() = 0;
  // One entry of the hardware palette (the DAC), 6-bit red, green, blue (0..63).
  virtual void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) = 0;
  // Returns when a vertical retrace ends: the one in progress, if any, else the next (~70 Hz).
  virtual void wait_retrace() = 0;
  // Bit 3 of the input status port: true while a vertical retrace is in progress.
  virtual bool retrace_in_progress() = 0;
  // The window's title, where the machine has a window (the VGA had none).
  virtual void set_title(const std::string& title) { (void)title; }
  // Asked when the user closes the window: true lets the program end at once (ProgramEnd), false
  // keeps it running. Without a guard a close ends it.
  virtual void set_close_guard(std::function<bool()> guard) { (void)guard; }
  // The window's zoom, aspect and full screen, applied at once; a machine without a window keeps
  // what it was told, so that the program can show it back.
  virtual void set_window_settings(const WindowSettings& settings) { (void)settings; }
  virtual WindowSettings window_settings() { return {}; }
  // The largest whole zoom whose window fits the desktop (16 where there is no desktop to fit).
  virtual int largest_window_scale() { return 16; }
  // The next file the user dropped on the window (its full host path), oldest first; empty when
  // none waits. The program takes them only where it can act on them: they wait until then.
  virtual std::string take_dropped_file() { return {}; }
};

}  // namespace nw
