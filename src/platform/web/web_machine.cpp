#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/host/png_file.h"

namespace nw {
namespace {

// The longest a program busy with drawing runs before the browser gets its turn.
constexpr double longest_run_ms = 1000.0 / 70;
// How far the silent clock catches up at once (a hidden tab gets few turns; the song does not
// race through what it missed).
constexpr uint64_t silent_clock_catch_up = WebMachine::sample_rate_hz / 4;
// The audio callback comes every 21 ms; this long without one, the sound has stopped.
constexpr auto audio_gone = std::chrono::milliseconds(250);

// The page's side (web/page.js): the canvas, the title, the store, the downloads.
EM_JS(void, nw_page_present, (const uint8_t* rgba), { Module.nwPresent(rgba); });
EM_JS(void, nw_page_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, nw_page_save_store, (), { Module.nwSaveStore(); });
EM_JS(void, nw_page_offer_download, (const char* path), { Module.nwOfferDownload(UTF8ToString(path)); });
EM_JS(void, nw_page_waiting, (), { Module.nwWaiting(); });

double milliseconds_between(FrameClock::time_point a, FrameClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

WebMachine::WebMachine(const std::string& store)
    : engine_(sample_rate_hz), files_(store), rgba_(screen_bytes * 4, 255) {
  last_yield_ = clock_start_ = FrameClock::clock::now();
  present_if_changed();
}

WebMachine::~WebMachine() = default;

// --- the picture --------------------------------------------------------------------------------

bool WebMachine::present_if_changed() {
  const bool drawn = std::memcmp(vga_.frame.data(), shown_.data(), shown_.size()) != 0;
  if (!drawn && !palette_changed_) return false;
  std::memcpy(shown_.data(), vga_.frame.data(), shown_.size());
  palette_changed_ = false;
  std::array<uint8_t, 768> colours;
  std::transform(vga_.dac.begin(), vga_.dac.end(), colours.begin(), dac_to_8bit);
  for (size_t i = 0; i < shown_.size(); ++i) std::memcpy(&rgba_[i * 4], &colours[shown_[i] * 3], 3);
  nw_page_present(rgba_.data());
  return drawn;
}

void WebMachine::set_video_mode() {
  set_mode_13h(vga_);
  palette_changed_ = true;
  idle_ = false;
  present_if_changed();
}

void WebMachine::set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  if (set_dac_entry(vga_, index, red, green, blue)) palette_changed_ = true;
  idle_ = false;
}

void WebMachine::set_title(const std::string& title) { nw_page_title(title.c_str()); }

// --- time ---------------------------------------------------------------------------------------

// The browser's turn: its events, its audio callback and its timers run while the program sleeps.
void WebMachine::yield_for(double ms) {
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::ceil(ms))));
  last_yield_ = FrameClock::clock::now();
  run_silent_clock();
}

void WebMachine::sleep_until(time_point when, bool wake_on_event) {
  const uint64_t events_before = events_;
  for (;;) {
    const auto now = FrameClock::clock::now();
    if (now >= when) return;
    // A timer of the browser fires no sooner than about 4 ms after another; sleeping in such
    // steps lets an event end the wait that soon.
    const double ms = milliseconds_between(now, when);
    yield_for(wake_on_event ? std::min(ms, 4.0) : ms);
    if (wake_on_event && events_ != events_before) return;
  }
}

void WebMachine::run_silent_clock() {
  const auto now = FrameClock::clock::now();
  if (now - last_audio_ < audio_gone) {
    clock_start_ = now;
    clock_samples_ = 0;
    return;
  }
  const double seconds = std::chrono::duration<double>(now - clock_start_).count();
  const auto due = static_cast<uint64_t>(seconds * sample_rate_hz);
  if (due <= clock_samples_) return;
  const uint64_t frames = std::min(due - clock_samples_, silent_clock_catch_up);
  clock_samples_ = due;
  clock_scratch_.resize(frames * 2);
  engine_.render(clock_scratch_.data(), frames);
}

void WebMachine::wait_retrace() {
  sleep_until(frame_clock_.next_boundary(FrameClock::clock::now()), false);
  present_if_changed();
  idle_ = false;
}

bool WebMachine::retrace_in_progress() {
  const auto now = FrameClock::clock::now();
  bool in_retrace = frame_clock_.in_retrace(now);
  if (in_retrace == last_retrace_answer_) {
    // Asked again in the same phase: sleep until the bit changes rather than spin on it.
    sleep_until(in_retrace ? frame_clock_.next_boundary(now) : frame_clock_.next_retrace_start(now), false);
    in_retrace = !in_retrace;
  }
  if (in_retrace) present_if_changed();
  last_retrace_answer_ = in_retrace;
  idle_ = false;
  return in_retrace;
}

// --- what the page sends ------------------------------------------------------------------------

bool WebMachine::key_down(std::string_view code, std::string_view key_name, const WebModifiers& mods) {
  std::string k = web_key_string(code, key_name, mods);
  if (k.empty()) return false;
  ++events_;
  idle_ = false;
  keys_.push(std::move(k));
  return true;
}

void WebMachine::mouse_event(int x, int y, int button) {
  ++events_;
  idle_ = false;
  move_pointer(mouse_, x, y);
  if (button == 0 || button == 1) count_press(mouse_, button);
}

void WebMachine::files_arrived() {
  ++events_;
  idle_ = false;
  files_.note_outside_change();
}

void WebMachine::render_audio(int16_t* out, size_t frames) {
  last_audio_ = FrameClock::clock::now();
  engine_.render(out, frames);
}

// --- keyboard -----------------------------------------------------------------------------------

// What the program saved goes to the persistent store, and each saved file to the user as a download.
void WebMachine::hand_over_saves() {
  for (const std::string& path : files_.take_saved()) nw_page_offer_download(path.c_str());
  if (files_.take_changed()) nw_page_save_store();
}

std::string WebMachine::read_key() {
  if (idle_task_) idle_task_();
  if (present_if_changed()) idle_ = false;
  hand_over_saves();
  if (keys_.empty() && idle_) {
    nw_page_waiting();
    sleep_until(frame_clock_.next_boundary(FrameClock::clock::now()), true);
    present_if_changed();
  } else if (milliseconds_between(last_yield_, FrameClock::clock::now()) > longest_run_ms) {
    yield_for(0);
  }
  if (keys_.empty()) {
    idle_ = true;
    return {};
  }
  idle_ = false;
  return keys_.take();
}

uint64_t WebMachine::elapsed_ms() {
  const auto since = FrameClock::clock::now() - frame_clock_.boundary(0);
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// --- mouse --------------------------------------------------------------------------------------

int WebMachine::reset() {
  reset_driver(mouse_);
  return -1;
}

void WebMachine::read_position(int& x, int& y) {
  present_if_changed();
  x = mouse_.x;
  y = mouse_.y;
}

int WebMachine::read_press_count(int button) {
  present_if_changed();
  return take_press_count(mouse_, button);
}

}  // namespace nw
