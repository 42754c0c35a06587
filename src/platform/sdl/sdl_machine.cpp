#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/host/png_file.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_keys.h"

namespace nw {

std::string next_screenshot_name(const std::filesystem::path& folder) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "notewright-%04d.png", n);
    std::error_code ignored;
    if (!std::filesystem::exists(folder / name, ignored)) return name;
  }
  return {};
}

bool parse_sdl_option(std::string_view word, SdlOptions& options) {
  if (word == "--square-pixels") options.screen.square_pixels = true;
  else if (word == "--fullscreen") options.screen.fullscreen = true;
  else if (word == "--no-sound") options.sound = false;
  else if (word == "--sound") options.sound = true;
  else if (word == "--report-first-picture") options.report_first_picture = true;
  else if (word.starts_with("--scale=")) {
    const std::string_view digits = word.substr(8);
    int scale = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), scale);
    if (error != std::errc() || end != digits.data() + digits.size() || scale < 1 || scale > 16) return false;
    options.screen.scale = scale;
  } else {
    return false;
  }
  return true;
}

SdlMachine::SdlMachine(const SdlOptions& options)
    : engine_(SdlAudioDevice::sample_rate_hz), screen_(options.screen),
      report_first_picture_(options.report_first_picture) {
  const SoundOutput output{options.sound, options.buffer_frames};
  engine_.set_sound_output(output);
  // The sound device opens beside the start-up: finding the host's audio system (or finding
  // there is none) takes longer than showing the first picture, and nothing sounds before then.
  // With the sound off the device object is made all the same: its silent clock keeps the
  // player's time.
  sound_opener_ = std::thread([this, output] {
    sound_ = std::make_unique<SdlAudioDevice>(engine_, output);
    if (output.on && !sound_->has_sound())
      std::fprintf(stderr, "notewright: no sound (%s); the tracker runs silently\n", sound_->error().c_str());
  });
  // A new buffer or sound switched on or off opens the device again.
  engine_.on_sound_output([this](const SoundOutput& wanted) {
    wait_for_sound_device();
    sound_.reset();
    sound_ = std::make_unique<SdlAudioDevice>(engine_, wanted);
  });
  SDL_StartTextInput();
  present_if_changed();
}

SdlMachine::~SdlMachine() {
  engine_.on_sound_output({});
  wait_for_sound_device();
  sound_.reset();  // the audio thread stops before the engine goes
  SDL_StopTextInput();
}

void SdlMachine::wait_for_sound_device() const {
  if (sound_opener_.joinable()) sound_opener_.join();
}

std::string SdlMachine::sound_error() const {
  wait_for_sound_device();
  return sound_->has_sound() ? std::string() : sound_->error();
}

uint16_t SdlMachine::audio_buffer_frames() const {
  wait_for_sound_device();
  return sound_ ? sound_->buffer_frames() : 0;
}

uint64_t SdlMachine::audio_underruns() const {
  wait_for_sound_device();
  return sound_ ? sound_->underruns() : 0;
}

// --- the picture --------------------------------------------------------------------------------

bool SdlMachine::present_if_changed() {
  const bool drawn = std::memcmp(vga_.frame.data(), shown_.data(), shown_.size()) != 0;
  if (!drawn && !palette_changed_ && !expose_) return false;
  std::memcpy(shown_.data(), vga_.frame.data(), shown_.size());
  palette_changed_ = false;
  expose_ = false;
  screen_.present(shown_.data(), vga_.dac.data());
  if (report_first_picture_ && std::any_of(shown_.begin(), shown_.end(), [](uint8_t pixel) { return pixel != 0; })) {
    report_first_picture_ = false;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "notewright: first picture shown at %lld ns\n",
                 static_cast<long long>(std::chrono::nanoseconds(since_epoch).count()));
  }
  return drawn;
}

std::string SdlMachine::save_screenshot() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  const std::string name = next_screenshot_name(folder);
  std::string error = "every name up to notewright-9999.png is taken";
  if (!name.empty() && write_indexed_png(folder / name, IndexedPicture{vga_.frame.data(), screen_width, screen_height,
                                                                       vga_.dac.data()},
                                         &error)) {
    std::printf("%s\n", name.c_str());
    std::fflush(stdout);
    return name;
  }
  std::fprintf(stderr, "notewright: no screenshot: %s\n", error.c_str());
  return {};
}

void SdlMachine::set_video_mode() {
  // The window already shows a black picture when the program sets the mode at start-up; showing
  // it again would only delay the first real picture (each showing scales the whole window).
  const std::array<uint8_t, 768> dac_before = vga_.dac;
  set_mode_13h(vga_);
  if (vga_.dac != dac_before) palette_changed_ = true;
  idle_ = false;
  present_if_changed();
}

void SdlMachine::set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  if (set_dac_entry(vga_, index, red, green, blue)) palette_changed_ = true;
  idle_ = false;
}

void SdlMachine::set_window_settings(const WindowSettings& settings) {
  screen_.apply(settings);
  expose_ = true;
  idle_ = false;
  present_if_changed();
}

std::string SdlMachine::take_dropped_file() {
  if (dropped_files_.empty()) return {};
  std::string path = std::move(dropped_files_.front());
  dropped_files_.pop_front();
  return path;
}

// --- time ---------------------------------------------------------------------------------------

void SdlMachine::wait_until(time_point when) {
  for (;;) {
    handle_waiting_events();
    const auto now = FrameClock::clock::now();
    if (now >= when) return;
    // Round up: waking a little late keeps the frame boundary behind us, never ahead.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(ms, 1))) != 0) handle(event);
  }
}

void SdlMachine::wait_for_event_or_frame(uint64_t frames) {
  const time_point frame_end = frame_clock_.boundary(frame_clock_.frame_at(FrameClock::clock::now()) + frames);
  for (;;) {
    const auto now = FrameClock::clock::now();
    if (now >= frame_end) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(frame_end - now).count();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(ms, 1))) != 0) {
      handle(event);
      handle_waiting_events();
      return;
    }
  }
}

void SdlMachine::wait_retrace() {
  wait_until(frame_clock_.next_boundary(FrameClock::clock::now()));
  present_if_changed();
  idle_ = false;
}

bool SdlMachine::retrace_in_progress() {
  handle_waiting_events();
  const auto now = FrameClock::clock::now();
  bool in_retrace = frame_clock_.in_retrace(now);
  if (in_retrace == last_retrace_answer_) {
    // Asked again in the same phase: sleep until the bit changes rather than spin on it.
    wait_until(in_retrace ? frame_clock_.next_boundary(now) : frame_clock_.next_retrace_start(now));
    in_retrace = !in_retrace;
  }
  if (in_retrace) present_if_changed();
  last_retrace_answer_ = in_retrace;
  idle_ = false;
  return in_retrace;
}

// --- events -------------------------------------------------------------------------------------

// Handles what waits in the queue; stops after a mouse press, so that the program reads the press
// with the position it was made at, before any later move.
bool SdlMachine::handle_waiting_events() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    any = true;
    handle(event);
    if (event.type == SDL_MOUSEBUTTONDOWN) break;
  }
  return any;
}

void SdlMachine::queue_key(std::string key_string) {
  keys_.push(std::move(key_string));
}

void SdlMachine::handle_key_down(const SDL_Event& event) {
  const SDL_Keysym& keysym = event.key.keysym;
  drop_text_.clear();
  if ((keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0) {
    if (event.key.repeat == 0) screen_.toggle_fullscreen();
    return;
  }
  if (keysym.sym == SDLK_F12) {
    if (event.key.repeat == 0) save_screenshot();
    return;
  }
  std::string k = key_string_for(keysym);
  if (k.empty()) return;
  if (is_keypad_digit(keysym)) drop_text_ = k;  // Num Lock on also types the digit
  queue_key(std::move(k));
}

void SdlMachine::handle(const SDL_Event& event) {
  idle_ = false;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_DROPFILE:
      // A resting sound device starts opening now, before the program reads what may play a note.
      engine_.note_input();
      break;
    default: break;
  }
  switch (event.type) {
    case SDL_QUIT:
      // The guard may ask the user first, reading input through this machine meanwhile.
      if (!close_guard_ || close_guard_()) throw ProgramEnd{};
      break;
    case SDL_KEYDOWN: handle_key_down(event); break;
    case SDL_TEXTINPUT: {
      std::string typed = text_to_codepage(event.text.text);
      if (!drop_text_.empty() && typed.starts_with(drop_text_)) typed.erase(0, drop_text_.size());
      drop_text_.clear();
      for (char c : typed) queue_key(std::string(1, c));
      break;
    }
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      screen_.to_picture(event.motion.x, event.motion.y, x, y);
      move_pointer(mouse_, x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      int x = 0, y = 0;
      screen_.to_picture(event.button.x, event.button.y, x, y);
      move_pointer(mouse_, x, y);
      if (event.button.button == SDL_BUTTON_LEFT) count_press(mouse_, 0);
      if (event.button.button == SDL_BUTTON_RIGHT) count_press(mouse_, 1);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      turn_wheel(mouse_, notches);
      break;
    }
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        dropped_files_.emplace_back(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        expose_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: expose_ = true; break;
    default: break;
  }
}

// --- keyboard -----------------------------------------------------------------------------------

std::string SdlMachine::read_key() {
  if (idle_task_) idle_task_();
  if (present_if_changed()) idle_ = false;
  handle_waiting_events();
  if (keys_.empty() && idle_) {
    ++idle_reads_;
    wait_for_event_or_frame(idle_reads_ > idle_reads_before_slow ? slow_idle_frames : 1);
    present_if_changed();
  } else {
    idle_reads_ = 0;
  }
  if (keys_.empty()) {
    idle_ = true;
    return {};
  }
  idle_ = false;
  return keys_.take();
}

uint64_t SdlMachine::elapsed_ms() {
  const auto since = FrameClock::clock::now() - frame_clock_.boundary(0);
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// --- mouse --------------------------------------------------------------------------------------
// The mouse reads do not take events from the queue (the key reader and the waits do): a press
// and a later move are then never seen in the wrong order.

int SdlMachine::reset() {
  reset_driver(mouse_);
  return -1;
}

void SdlMachine::read_position(int& x, int& y) {
  present_if_changed();
  x = mouse_.x;
  y = mouse_.y;
}

void SdlMachine::set_position(int x, int y) {
  move_pointer(mouse_, x, y);
  // The desktop's pointer follows, so that the next move of the mouse goes on from here.
  if (screen_.has_mouse_focus()) {
    int wx = 0, wy = 0;
    screen_.to_window(mouse_.x, mouse_.y, wx, wy);
    SDL_WarpMouseInWindow(nullptr, wx, wy);
  }
  idle_ = false;
}

int SdlMachine::read_press_count(int button) {
  present_if_changed();
  return take_press_count(mouse_, button);
}

void SdlMachine::set_horizontal_range(int min_x, int max_x) { limit_horizontal(mouse_, min_x, max_x); }

void SdlMachine::set_vertical_range(int min_y, int max_y) { limit_vertical(mouse_, min_y, max_y); }

int SdlMachine::read_wheel() {
  present_if_changed();
  return take_wheel(mouse_);
}

}  // namespace nw
