#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace nw {

// How long the audio device's buffer is, and when to make it longer. A short buffer brings a
// previewed note out sooner (128 frames at 48 kHz: 2.7 ms a buffer), but the machine must then
// fill one every 2.7 ms without fail; where it cannot, the sound breaks up. The audio callback
// reports when each buffer was asked for (on the host's steady clock, in nanoseconds); when a
// request came so late that the buffer queued ahead of it must have run dry, that is an underrun. A few of them close together and the next longer buffer is asked for; it is
// never shortened again while the program runs, so a busy spell does not make the sound stutter
// back and forth.
class AudioBufferChoice {
 public:
  static constexpr std::array<uint16_t, 3> sizes_frames = {128, 256, 512};
  // Underruns within `window_ns` at one size that make the choice move to the next size.
  static constexpr int underruns_to_grow = 3;
  static constexpr uint64_t window_ns = 10'000'000'000;
  // The first requests after the device opens come as the device fills its queue; they say
  // nothing about keeping up.
  static constexpr int settling_requests = 8;

  // Starts at the shortest of the sizes that holds `first_frames` (the user's choice), or the
  // longest.
  explicit AudioBufferChoice(uint32_t sample_rate_hz, uint16_t first_frames = sizes_frames[0])
      : sample_rate_hz_(sample_rate_hz) {
    while (size_index_ + 1 < sizes_frames.size() && sizes_frames[size_index_] < first_frames) ++size_index_;
  }

  uint16_t buffer_frames() const { return sizes_frames[size_index_]; }
  // Underruns seen since the program started, at every size.
  uint64_t underruns() const { return underruns_; }

  // A buffer was asked for at `time_ns`. Returns true when the buffer should now be longer: the
  // caller reopens the device with buffer_frames() and calls device_reopened().
  bool buffer_requested(uint64_t time_ns);
  void device_reopened();

 private:
  uint64_t period_ns() const;

  uint32_t sample_rate_hz_;
  size_t size_index_ = 0;
  uint64_t underruns_ = 0;
  int requests_seen_ = 0;
  uint64_t beat_ns_ = 0;  // when the device would ask for the last buffer, had it been on time
  std::deque<uint64_t> recent_underruns_ns_;  // at the current size, within the window
};

}  // namespace nw
