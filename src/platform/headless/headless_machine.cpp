/*
 * Runs the program against a script instead of a user. Test code queues steps, and each step is
 * due a number of frames after the one before it is released; read_key releases each step once
 * virtual time reaches it. Time moves only when the program waits for a retrace, polls the status
 * bit or idles on the keyboard, and each move renders that interval's audio. The idle_ flag is
 * cleared by anything the program does, so it tells when the program is merely polling; the script
 * then skips ahead or ends.
 */
#include "platform/headless/headless_machine.h"

#include "platform/host/png_file.h"

namespace nw {

HeadlessMachine::HeadlessMachine(uint32_t sample_rate) : engine_(sample_rate) {}

void HeadlessMachine::push(Step step) {
  // A script that had run out and is fed again clears the run-out mark; release sets it anew when
  // the queue empties.
  if (script_.empty()) run_out_since_ = 0;
  script_.push_back(std::move(step));
}

void HeadlessMachine::press(const std::string& key_string, int wait_frames) {
  Step s;
  s.kind = Step::Kind::key;
  s.key_string = key_string;
  s.wait_frames = wait_frames;
  push(s);
}

void HeadlessMachine::type(const std::string& characters, int wait_frames) {
  for (char c : characters) {
    press(std::string(1, c), wait_frames);
    wait_frames = 0;
  }
}

void HeadlessMachine::press_extended(unsigned char scan, int wait_frames) { press(key::extended(scan), wait_frames); }

void HeadlessMachine::push_press(int x, int y, int button, int wait_frames) {
  Step s;
  s.kind = Step::Kind::press;
  s.x = x;
  s.y = y;
  s.button = button;
  s.wait_frames = wait_frames;
  push(s);
}

void HeadlessMachine::click(int x, int y, int wait_frames) { push_press(x, y, 0, wait_frames); }
void HeadlessMachine::right_click(int x, int y, int wait_frames) { push_press(x, y, 1, wait_frames); }
void HeadlessMachine::click_both(int x, int y, int wait_frames) { push_press(x, y, 2, wait_frames); }

void HeadlessMachine::call(std::function<void()> check, int wait_frames) {
  Step s;
  s.kind = Step::Kind::call;
  s.check = std::move(check);
  s.wait_frames = wait_frames;
  push(s);
}

void HeadlessMachine::close_window(int wait_frames) {
  call(
      [this] {
        if (!close_guard_ || close_guard_()) throw ProgramEnd{};
      },
      wait_frames);
}

void HeadlessMachine::move(int x, int y, int wait_frames) {
  Step s;
  s.kind = Step::Kind::move;
  s.x = x;
  s.y = y;
  s.wait_frames = wait_frames;
  push(s);
}

void HeadlessMachine::wheel(int notches, int wait_frames) {
  Step s;
  s.kind = Step::Kind::wheel;
  s.x = notches;
  s.wait_frames = wait_frames;
  push(s);
}

void HeadlessMachine::drop_file(const std::string& path, int wait_frames) {
  Step s;
  s.kind = Step::Kind::drop;
  s.key_string = path;
  s.wait_frames = wait_frames;
  push(s);
}

std::string HeadlessMachine::take_dropped_file() {
  if (dropped_files_.empty()) return {};
  std::string path = std::move(dropped_files_.front());
  dropped_files_.pop_front();
  // Taking a dropped file releases a pending drop step and counts as activity.
  if (mouse_pending_ && pending_kind_ == Step::Kind::drop) mouse_pending_ = false;
  idle_ = false;
  return path;
}

uint64_t HeadlessMachine::due_time() const {
  // wait_frames counts from the release of the step before, not from when this one was queued: a
  // step of 2 after one released at T is due at T + 2 * subframes.
  return last_release_time_ + static_cast<uint64_t>(script_.front().wait_frames) * subframes;
}

void HeadlessMachine::release(const Step& step) {
  last_release_time_ = time_;
  pending_kind_ = step.kind;
  switch (step.kind) {
    case Step::Kind::key: keys_.push_back(step.key_string); break;
    case Step::Kind::move: move_pointer(mouse_, step.x, step.y); break;
    case Step::Kind::press:
      move_pointer(mouse_, step.x, step.y);
      // Button 2 counts a press on both buttons 0 and 1.
      if (step.button != 1) count_press(mouse_, 0);
      if (step.button != 0) count_press(mouse_, 1);
      break;
    case Step::Kind::wheel: turn_wheel(mouse_, step.x); break;
    case Step::Kind::drop: dropped_files_.push_back(step.key_string); break;
    case Step::Kind::call: break;
  }
  if (script_.empty()) run_out_since_ = time_;
}

void HeadlessMachine::advance_to(uint64_t time) {
  if (time <= time_) return;
  // Render the audio of the frames passed: frame f starts at sample f * rate * 359200 / 25175000.
  const auto sample_at = [&](uint64_t t) {
    // Samples come from absolute times, rounded down each time, so the chunks of successive
    // advances add up with no drift or lost sample.
    return t * engine_.sample_rate() * frame_clock_per_frame / (frame_clock_hz * subframes);
  };
  const uint64_t from = sample_at(time_), to = sample_at(time);
  time_ = time;
  if (to > from) {
    std::vector<int16_t> chunk(static_cast<size_t>(to - from) * 2);
    engine_.render(chunk.data(), static_cast<size_t>(to - from));
    if (capture_) audio_.insert(audio_.end(), chunk.begin(), chunk.end());
  }
  idle_ = false;
  // Once the script has stood empty for more than run_out_frames_ frames the run ends, even if the
  // program never reads the keyboard again.
  if (script_.empty() && time_ - run_out_since_ > run_out_frames_ * subframes) throw ProgramEnd{};
}

void HeadlessMachine::advance_frames(uint64_t frames) { advance_to(time_ + frames * subframes); }

bool HeadlessMachine::save_png(const std::filesystem::path& path, std::string* error) const {
  return write_indexed_png(path, IndexedPicture{vga_.frame.data(), screen_width, screen_height, vga_.dac.data()}, error);
}

void HeadlessMachine::set_video_mode() {
  set_mode_13h(vga_);
  idle_ = false;
}

void HeadlessMachine::set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  set_dac_entry(vga_, index, red, green, blue);
  idle_ = false;
}

void HeadlessMachine::wait_retrace() {
  // From inside frame 3, or exactly at its start, this moves to the start of frame 4: a wait
  // always takes time, a whole frame from a boundary.
  ++retrace_waits_;
  // The retrace is the last slice of each frame; it ends at the frame boundary.
  advance_to((time_ / subframes + 1) * subframes);
}

bool HeadlessMachine::retrace_in_progress() {
  // Each poll costs one unit of time, so a loop busy-waiting on the status bit sees it change and
  // ends.
  advance_to(time_ + 1);
  return slice_in_retrace(time_);
}

std::string HeadlessMachine::read_key() {
  if (idle_task_) idle_task_();
  if (keys_.empty()) {
    if (mouse_pending_) {
      // A mouse step waits until the program reads the press or the position; a program that
      // polls the keyboard twice without doing so ignores the mouse, and the script goes on.
      if (!idle_) {
        idle_ = true;
        return {};
      }
      mouse_pending_ = false;
    }
    if (script_.empty()) {
      // A second empty poll with nothing done in between, and nothing left to release, ends the
      // run.
      if (idle_) throw ProgramEnd{};
      idle_ = true;
      return {};
    }
    // A step that is not yet due is reached only after the program has polled once with nothing to
    // do; the first such poll just returns empty.
    if (time_ < due_time()) {
      if (!idle_) {
        idle_ = true;
        return {};
      }
      // A real machine would have read the keyboard every frame of the wait: the idle task runs
      // as often here, so chores that go by the clock happen when they would there.
      while (idle_task_ && time_ + subframes < due_time()) {
        advance_to((time_ / subframes + 1) * subframes);
        idle_task_();
      }
      advance_to(due_time());
    }
    const Step step = script_.front();
    script_.pop_front();
    release(step);
    // A call runs the test's check at its due time; clearing idle_ gives the program another poll
    // before anything further is released.
    if (step.kind == Step::Kind::call) {
      step.check();
      idle_ = false;
      return {};
    }
    // A mouse, wheel or drop step adds no key: the script holds until the program takes what it
    // brought or polls idly twice.
    if (keys_.empty()) {
      mouse_pending_ = true;
      idle_ = false;
      return {};
    }
  }
  std::string k = keys_.front();
  keys_.pop_front();
  idle_ = false;
  return k;
}

int HeadlessMachine::reset() {
  reset_driver(mouse_);
  return -1;
}

void HeadlessMachine::read_position(int& x, int& y) {
  // Reading the position counts as taking a pending move, whether or not the pointer changed.
  if (mouse_pending_ && pending_kind_ == Step::Kind::move) mouse_pending_ = false;
  x = mouse_.x;
  y = mouse_.y;
}

void HeadlessMachine::set_position(int x, int y) { move_pointer(mouse_, x, y); }

int HeadlessMachine::read_press_count(int button) {
  const int n = take_press_count(mouse_, button);
  // Only a read that finds presses counts as activity and releases a pending press step.
  if (n != 0) {
    idle_ = false;
    if (mouse_pending_ && pending_kind_ == Step::Kind::press) mouse_pending_ = false;
  }
  return n;
}

void HeadlessMachine::set_horizontal_range(int min_x, int max_x) { limit_horizontal(mouse_, min_x, max_x); }

void HeadlessMachine::set_vertical_range(int min_y, int max_y) { limit_vertical(mouse_, min_y, max_y); }

int HeadlessMachine::read_wheel() {
  const int notches = take_wheel(mouse_);
  if (notches != 0) {
    idle_ = false;
    if (mouse_pending_ && pending_kind_ == Step::Kind::wheel) mouse_pending_ = false;
  }
  return notches;
}

}  // namespace nw
