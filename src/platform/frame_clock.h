#pragma once
#include <chrono>
#include <cstdint>

namespace nw {

// The refresh of the VGA in mode 13h (vga_state.h) on the wall clock: 125875 frames take exactly
// 1796 seconds (about 70.09 Hz). A frame boundary is where a retrace ends.
class FrameClock {
 public:
  using clock = std::chrono::steady_clock;
  using time_point = clock::time_point;

  explicit FrameClock(time_point start = clock::now()) : start_(start) {}

  // Whole frames completed at t.
  uint64_t frame_at(time_point t) const;
  // When frame k begins (the retrace before it has just ended).
  time_point boundary(uint64_t frame) const;
  // The first frame boundary strictly after t.
  time_point next_boundary(time_point t) const;
  // Bit 3 of the input status port at t.
  bool in_retrace(time_point t) const;
  // The first start of a retrace strictly after t.
  time_point next_retrace_start(time_point t) const;

 private:
  // Sixteenths of a frame completed at t, and when sixteenth n begins.
  uint64_t slice_at(time_point t) const;
  time_point slice_start(uint64_t slice) const;

  time_point start_;
};

}  // namespace nw
