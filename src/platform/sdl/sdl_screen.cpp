/*
 * Opens the SDL window and renderer that show the 320 x 200, 256-colour picture, and maps points
 * between the window and the picture. The constructor picks a renderer: an accelerated one unless
 * its OpenGL turns out to be drawn by the processor. present turns palette indices into ARGB
 * through the DAC, streams them into picture_ and draws that into the rectangle picture_rect
 * computes. present, to_picture and to_window all use picture_rect, so mouse points land exactly
 * where the picture was drawn. Zoom, aspect and full screen go through apply, with options_
 * holding the current zoom and aspect.
 */
#include "platform/sdl/sdl_screen.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/display.h"
#include "platform/host/png_file.h"
#include "platform/sdl/window_manager.h"

namespace nw {
namespace {

// Appends SDL's last error text, so the thrown message carries SDL's reason.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// Whether the renderer's OpenGL is drawn by the processor (Mesa's llvmpipe and the like, as on a
// machine without a graphics card or under Xvfb). There SDL's own software renderer, blitting
// straight into the window, costs less than half as much for our small picture.
bool drawn_by_processor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  // Only an OpenGL renderer can be asked for its GL renderer string, so any other renderer name
  // counts as not drawn by the processor.
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // glGetString is fetched through SDL rather than linked, so the program needs no OpenGL library
  // at link time.
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const unsigned char* name = get_string(0x1F01);  // GL_RENDERER
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software Rasterizer") != std::string::npos || text.find("SWR") != std::string::npos;
}

// What a window manager takes around a window: a title bar and thin borders.
constexpr int frame_w = 16, frame_h = 48;

// Whether the machine has a graphics device an OpenGL driver could draw with (the kernel's DRM
// nodes, or NVIDIA's own). Without one, Mesa's OpenGL is drawn by the processor; finding that out
// by making an OpenGL renderer costs a tenth of a second of start-up (loading LLVM and compiling
// shaders) for a renderer that is then thrown away.
bool has_graphics_device() {
  // The error_code overload keeps a node that cannot be checked (no permission, for instance) from
  // throwing; it just counts as absent.
  std::error_code error;
  for (const char* node : {"/dev/dri", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, error)) return true;
  return false;
}

SDL_Renderer* make_software_renderer(SDL_Window* window) {
  // The hint is set before the renderer is made, so that the software renderer's window surface is
  // a plain framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Target textures are asked for so that present can draw through sharp_ for the smooth 1.2
  // stretch.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

int fitting_scale(int usable_w, int usable_h, bool square_pixels) {
  const int tall = square_pixels ? screen_height : 240;
  // Subtracting the frame first keeps the decorated window inside the usable area. For example, on
  // 1920 x 1080 with the monitor's aspect: (1920-16)/320 = 5 and (1080-48)/240 = 4, so the zoom is
  // 4. Very small areas still give 1.
  return std::max(1, std::min((usable_w - frame_w) / screen_width, (usable_h - frame_h) / tall));
}

SdlScreen::SdlScreen(const SdlScreenOptions& options) : options_(options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start the video");
  // A scale of 0 or less means the largest zoom that fits; 3 is used when SDL cannot report the
  // display's usable area.
  if (options_.scale <= 0) {
    SDL_Rect usable{};
    options_.scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fitting_scale(usable.w, usable.h, options_.square_pixels)
                                                                 : 3;
  }
  const int tall = picture_height();
  const uint32_t flags = SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             screen_width * options_.scale, tall * options_.scale, flags);
  if (window_ == nullptr) fail("cannot open the window");
  // The window never gets smaller than the picture at zoom 1, though picture_rect still copes if
  // the window does.
  SDL_SetWindowMinimumSize(window_, screen_width, tall);
  // No vsync: the program paces itself on its own 70 Hz retrace, and presents only what changed.
  if (has_graphics_device()) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ != nullptr && drawn_by_processor(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = make_software_renderer(window_);
    }
  } else {
    renderer_ = make_software_renderer(window_);
  }
  // The last resort takes whatever renderer SDL offers; only when that fails too does construction
  // throw.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) fail("cannot draw in the window");
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen_width,
                               screen_height);
  if (picture_ == nullptr) fail("cannot make the picture texture");
  // Nearest sampling keeps whole-number zooms sharp; the smoothing is applied only in the stretch
  // from sharp_.
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  // The program draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  // Full screen once the window is there, so that leaving it finds the window's own size.
  if (options_.fullscreen) enter_fullscreen();
}

SdlScreen::~SdlScreen() {
  // Textures are destroyed before their renderer, and the renderer before its window.
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect SdlScreen::picture_rect(int& whole_scale) const {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const int tall = picture_height();
  // For example, an output of 1000 x 700 with 240 rows gives min(3, 2) = 2, so a 640 x 480
  // rectangle at (180, 110).
  whole_scale = std::min(out_w / screen_width, out_h / tall);
  int w = 0, h = 0;
  if (whole_scale >= 1) {
    w = screen_width * whole_scale;
    h = tall * whole_scale;
  } else {  // a window smaller than the picture: shrink it, keeping the aspect
    whole_scale = 1;
    // The cross-multiplication compares aspects without division. For a 300 x 200 output: 300*240
    // = 72000 > 200*320 = 64000, so the height limits it: h = 200, w = 266, at (17, 0).
    if (out_w * tall <= out_h * screen_width) {
      w = out_w;
      h = out_w * tall / screen_width;
    } else {
      h = out_h;
      w = out_h * screen_width / tall;
    }
  }
  // Width and height are at least 1, so the divisions in to_picture never divide by zero.
  return SDL_Rect{(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
}

void SdlScreen::present(const uint8_t* pixels, const uint8_t* dac) {
  std::array<uint32_t, 256> colour{};
  // The whole palette is converted on every call, so a DAC change shows in the next frame without
  // tracking which entries changed.
  for (int i = 0; i < 256; ++i)
    colour[i] = 0xFF000000u | uint32_t{dac_to_8bit(dac[i * 3])} << 16 | uint32_t{dac_to_8bit(dac[i * 3 + 1])} << 8 |
                dac_to_8bit(dac[i * 3 + 2]);
  for (int i = 0; i < screen_bytes; ++i) rgb_[i] = colour[pixels[i]];
  SDL_UpdateTexture(picture_, nullptr, rgb_.data(), screen_width * 4);

  int scale = 1;
  const SDL_Rect target = picture_rect(scale);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The stretch is used only with the monitor's aspect and only where the renderer can draw into
  // textures; otherwise picture_ is scaled straight into the target.
  const bool stretch = !options_.square_pixels && SDL_RenderTargetSupported(renderer_);
  // sharp_ is remade only when the whole scale changes, such as after a resize. If creation fails,
  // the fallback branch draws directly.
  if (stretch && sharp_scale_ != scale) {
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screen_width * scale,
                               screen_height * scale);
    if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    sharp_scale_ = scale;
  }
  // picture_ is enlarged by the whole scale with nearest sampling into sharp_ (200*scale rows).
  // sharp_ is then drawn linearly into the target, which is 240*scale rows tall, giving the 1.2
  // stretch. The render target is set back to the window before that second copy.
  if (stretch && sharp_ != nullptr && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, sharp_, nullptr, &target);
  } else {
    SDL_RenderCopy(renderer_, picture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void SdlScreen::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlScreen::toggle_fullscreen() {
  WindowSettings now = settings();
  now.fullscreen = !now.fullscreen;
  apply(now);
}

WindowSettings SdlScreen::settings() const {
  // Full screen is either the covering this class did itself, with no window manager, or SDL's
  // desktop full screen.
  const bool full = own_fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return WindowSettings{options_.scale, options_.square_pixels, full};
}

int SdlScreen::largest_scale() const {
  SDL_Rect usable{};
  // A failed display lookup (negative index) falls back to display 0.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return options_.scale;
  // The result is never below the current zoom, and it is the current zoom when the usable area is
  // unknown.
  return std::max(options_.scale, fitting_scale(usable.w, usable.h, options_.square_pixels));
}

void SdlScreen::size_window() {
  // The minimum size is reset first, because the aspect may have changed the picture height.
  SDL_SetWindowMinimumSize(window_, screen_width, picture_height());
  SDL_SetWindowSize(window_, screen_width * options_.scale, picture_height() * options_.scale);
}

void SdlScreen::enter_fullscreen() {
  // With a window manager, the desktop-size request is left to it. Without one, the window is made
  // borderless and placed over the display's bounds by hand.
  if (has_window_manager(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect display{};
  // If the display bounds are unknown, nothing changes and own_fullscreen_ stays false, so
  // settings still reports a window.
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_RaiseWindow(window_);
  own_fullscreen_ = true;
}

void SdlScreen::leave_fullscreen() {
  // Undoing the class's own covering restores the border, the zoomed size and a centred position,
  // since the window was moved to the display's corner.
  if (own_fullscreen_) {
    own_fullscreen_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    size_window();
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  size_window();  // back at the zoom it had, not at whatever the full screen left
}

void SdlScreen::apply(const WindowSettings& wanted) {
  // The current state is captured before options_ changes, so the comparisons below are against
  // the old zoom and aspect.
  const WindowSettings now = settings();
  // The zoom is stored even while full screen; it takes effect through size_window when full
  // screen is left.
  options_.scale = std::max(1, wanted.scale);
  options_.square_pixels = wanted.square_pixels;
  if (wanted.fullscreen != now.fullscreen) {
    if (wanted.fullscreen)
      enter_fullscreen();
    else
      leave_fullscreen();
  } else if (!wanted.fullscreen && (wanted.scale != now.scale || wanted.square_pixels != now.square_pixels)) {
    size_window();
  }
}

// Gives renderer output pixels per window unit (above 1 on high-density displays), and 1 when the
// window reports no size.
void SdlScreen::output_per_window(double& sx, double& sy) const {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  sx = win_w > 0 ? static_cast<double>(out_w) / win_w : 1.0;
  sy = win_h > 0 ? static_cast<double>(out_h) / win_h : 1.0;
}

void SdlScreen::to_picture(int window_x, int window_y, int& x, int& y) const {
  double sx = 1, sy = 1;
  output_per_window(sx, sy);
  int scale = 1;
  const SDL_Rect r = picture_rect(scale);
  // Window points are scaled to output pixels before comparing with picture_rect, which is in
  // output pixels; 64-bit arithmetic keeps the products below from overflowing.
  const auto ox = static_cast<int64_t>(window_x * sx) - r.x, oy = static_cast<int64_t>(window_y * sy) - r.y;
  // A point left of or above the picture becomes -1 and clamps to 0. For example, with r.x = 180,
  // r.w = 640 and sx = 1, window x 500 gives 320*320/640 = pixel 160.
  x = static_cast<int>(std::clamp<int64_t>(ox < 0 ? -1 : ox * screen_width / r.w, 0, screen_width - 1));
  y = static_cast<int>(std::clamp<int64_t>(oy < 0 ? -1 : oy * screen_height / r.h, 0, screen_height - 1));
}

void SdlScreen::to_window(int x, int y, int& window_x, int& window_y) const {
  double sx = 1, sy = 1;
  output_per_window(sx, sy);
  int scale = 1;
  const SDL_Rect r = picture_rect(scale);
  // (2x+1)/2 is the pixel's centre. With r.w = 640, pixel 0 maps to r.x + 640/640 = r.x + 1, the
  // middle of its two output columns.
  const int ox = r.x + (2 * x + 1) * r.w / (2 * screen_width);
  const int oy = r.y + (2 * y + 1) * r.h / (2 * screen_height);
  window_x = static_cast<int>(ox / sx);
  window_y = static_cast<int>(oy / sy);
}

bool SdlScreen::has_mouse_focus() const { return SDL_GetMouseFocus() == window_; }

uint32_t SdlScreen::window_id() const { return SDL_GetWindowID(window_); }

}  // namespace nw
