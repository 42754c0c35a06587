#include "platform/sdl/audio_buffer_choice.h"

namespace nw {

uint64_t AudioBufferChoice::period_ns() const {
  return uint64_t{buffer_frames()} * 1'000'000'000 / sample_rate_hz_;
}

bool AudioBufferChoice::buffer_requested(uint64_t time_ns) {
  if (++requests_seen_ <= settling_requests) {
    beat_ns_ = time_ns;
    return false;
  }
  // The device asks once a period, on its own beat; a request that comes late leaves it living on
  // the buffer it had queued. Late by more than that buffer, the sound broke. A request before the
  // beat as we reckoned it shows where the beat really is; and the beat creeps toward the
  // requests that come late, slowly, so that a card clock a little slower than ours is followed,
  // while a stall is not.
  const uint64_t period = period_ns();
  beat_ns_ += period;
  if (time_ns < beat_ns_) beat_ns_ = time_ns;
  const uint64_t late = time_ns - beat_ns_;
  if (late <= period) {
    beat_ns_ += late / 1024;
    return false;
  }
  beat_ns_ = time_ns;  // the device starts again from here
  ++underruns_;
  recent_underruns_ns_.push_back(time_ns);
  while (time_ns - recent_underruns_ns_.front() > window_ns) recent_underruns_ns_.pop_front();
  if (static_cast<int>(recent_underruns_ns_.size()) < underruns_to_grow || size_index_ + 1 == sizes_frames.size())
    return false;
  ++size_index_;
  return true;
}

void AudioBufferChoice::device_reopened() {
  requests_seen_ = 0;
  recent_underruns_ns_.clear();
}

}  // namespace nw
