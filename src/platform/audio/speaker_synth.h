#pragma once
#include <cstdint>

namespace nw {

// The PC speaker: PIT channel 2 as a square wave of 1193182 / divisor Hz (divisor 0 = 65536),
// heard while the gate on port 0x61 is on. Band-limited with polyBLEP so that high notes do not
// alias; tones above half the output rate are inaudible and rendered as silence.
// Device stand-in: write, render, reset; nothing else.
class SpeakerSynth {
 public:
  explicit SpeakerSynth(uint32_t sample_rate);
  void reset();
  void set_divisor(uint16_t divisor);
  void set_gate(bool on);
  void tone_mode();  // the control word restarts channel 2's count
  int32_t render_sample();

  static constexpr double amplitude = 6000.0;  // sits beside one loud FM channel

 private:
  uint32_t sample_rate_;
  double phase_ = 0.0;      // position within the period, 0..1
  double increment_ = 0.0;  // periods per output sample
  bool gate_ = false;
  double level_ = 0.0;      // gate smoothed over ~1 ms so switching clicks less than a raw step
};

}  // namespace nw
