#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/display.h"

namespace nw {

// How the 320 x 200 picture is shown.
struct SdlScreenOptions {
  int scale = 0;               // whole-number zoom of the window at start; 0: the largest that fits
  bool square_pixels = false;  // false: 4:3 like a VGA monitor, each pixel 1.2 times as tall as wide
  bool fullscreen = false;
  std::string title = "NOTEWRIGHT";
};

// The window and what it shows. The picture is scaled by the largest whole number that fits the
// window, centred on black; with the monitor's aspect the rows are then stretched by 1.2 with a
// smooth filter, so that every row is as tall as the next instead of alternating 3 and 4 lines.
class SdlScreen {
 public:
  explicit SdlScreen(const SdlScreenOptions& options);  // throws std::runtime_error with SDL's reason
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Shows 64000 palette indices through the 6-bit palette (768 bytes).
  void present(const uint8_t* pixels, const uint8_t* dac);
  void toggle_fullscreen();
  // Zoom, aspect and full screen at once: the window takes the new size unless it fills the screen.
  void apply(const WindowSettings& settings);
  WindowSettings settings() const;
  // The largest zoom whose window fits the usable area of the desktop the window is on.
  int largest_scale() const;
  void set_title(const std::string& title);

  // A window point (as mouse events give it) as a pixel of the picture, clamped to the picture.
  void to_picture(int window_x, int window_y, int& x, int& y) const;
  // The window point in the middle of the picture's pixel (x, y).
  void to_window(int x, int y, int& window_x, int& window_y) const;
  bool has_mouse_focus() const;
  uint32_t window_id() const;

 private:
  SDL_Rect picture_rect(int& whole_scale) const;  // in renderer output pixels
  int picture_height() const { return options_.square_pixels ? 200 : 240; }
  void size_window();  // the window at options_.scale
  void enter_fullscreen();
  void leave_fullscreen();
  void output_per_window(double& sx, double& sy) const;

  SdlScreenOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // 320 x 200, streamed every present
  SDL_Texture* sharp_ = nullptr;    // the picture at a whole scale, before the 1.2 stretch
  int sharp_scale_ = 0;
  bool own_fullscreen_ = false;  // covering the display ourselves: no window manager to ask
  std::array<uint32_t, 320 * 200> rgb_{};
};

// The largest whole zoom whose window fits the desktop's usable area (`usable_w` x `usable_h`,
// without panels), leaving room for the window manager's title bar and frame; at least 1.
int fitting_scale(int usable_w, int usable_h, bool square_pixels);

}  // namespace nw
