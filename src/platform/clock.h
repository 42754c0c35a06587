#pragma once
#include <cstdint>

namespace nw {

// The machine's running time, for chores that go by the clock (the autosave's two seconds). The
// headless machine counts its virtual frames, so a test sees the same times on every run; the
// real machine counts the host's steady clock from its start.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t elapsed_ms() = 0;
};

}  // namespace nw
