#include "platform/frame_clock.h"

#include "platform/vga_state.h"

namespace nw {
namespace {

// 1796 s hold exactly 125875 frames. Splitting the time into whole periods of 1796 s and a rest
// keeps every product within 64 bits for any running time.
constexpr uint64_t period_ns = 1796ull * 1000000000ull;
constexpr uint64_t frames_per_period = 125875;
// The period follows from the dot clock and the dots of a frame.
static_assert(frames_per_period * vga_dots_per_frame == 1796 * vga_dot_clock_hz);
constexpr uint64_t slices_per_frame = vga_slices_per_frame;
constexpr uint64_t slices_per_period = frames_per_period * slices_per_frame;

uint64_t elapsed_ns(FrameClock::time_point start, FrameClock::time_point t) {
  if (t <= start) return 0;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t - start).count());
}

// Units of a clock that ticks `per_period` times in 1796 s, completed after `ns`.
uint64_t units_at(uint64_t ns, uint64_t per_period) {
  return ns / period_ns * per_period + ns % period_ns * per_period / period_ns;
}

// The first nanosecond at which `units` units are complete (rounded up, so units_at agrees).
uint64_t units_start_ns(uint64_t units, uint64_t per_period) {
  return units / per_period * period_ns + (units % per_period * period_ns + per_period - 1) / per_period;
}

}  // namespace

uint64_t FrameClock::frame_at(time_point t) const { return units_at(elapsed_ns(start_, t), frames_per_period); }

FrameClock::time_point FrameClock::boundary(uint64_t frame) const {
  return start_ + std::chrono::nanoseconds(units_start_ns(frame, frames_per_period));
}

FrameClock::time_point FrameClock::next_boundary(time_point t) const { return boundary(frame_at(t) + 1); }

uint64_t FrameClock::slice_at(time_point t) const { return units_at(elapsed_ns(start_, t), slices_per_period); }

FrameClock::time_point FrameClock::slice_start(uint64_t slice) const {
  return start_ + std::chrono::nanoseconds(units_start_ns(slice, slices_per_period));
}

bool FrameClock::in_retrace(time_point t) const { return slice_in_retrace(slice_at(t)); }

FrameClock::time_point FrameClock::next_retrace_start(time_point t) const {
  const uint64_t slice = slice_at(t);
  const uint64_t frame = slice / slices_per_frame;
  uint64_t retrace = frame * slices_per_frame + slices_per_frame - 1;
  if (retrace <= slice) retrace += slices_per_frame;
  return slice_start(retrace);
}

}  // namespace nw
