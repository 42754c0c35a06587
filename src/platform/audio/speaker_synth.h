#pragma once
#include <cstdint>
#include <span>

namespace nw {

// The PC speaker: PIT channel 2 in square-wave mode (control word 0xB6 on port 0x43, the count
// low byte then high byte on port 0x42) and the speaker bits of port 0x61 (bit 0 gates the
// counter, bit 1 lets its output reach the speaker). Device stand-in: write, render, reset.
//
// What the counter does follows the 8254 in mode 3: a control word forces the output high and
// stops the count until a new count is written, which then starts a fresh period; a count written
// while the counter runs is taken at the end of the current half-period, so repeating the same
// divisor every tick changes nothing; raising the gate restarts the period. An odd count N stays
// high for (N + 1) / 2 counts and low for (N - 1) / 2; a count of 0 means 65536.
//
// Time is integer: a sample is 1193182 units and a PIT count `sample_rate` units, as in the
// engine, so edges land where the counter puts them for any length of play. Every edge is
// band-limited (a two-sample polyBLEP placed at its exact time), so high notes do not alias and a
// restart mid-period does not click; tones above half the output rate are inaudible and render as
// silence. Switching the speaker bit on or off fades over 1 ms, the only softening of the gate's
// own click.
class SpeakerSynth {
 public:
  static constexpr uint16_t control_port = 0x43;
  static constexpr uint16_t count_port = 0x42;
  static constexpr uint16_t gate_port = 0x61;
  // Peak level of the square wave; its loudness matches one FM channel at full volume.
  static constexpr int32_t amplitude = 2900;

  explicit SpeakerSynth(uint32_t sample_rate);
  void reset();
  void write(uint16_t port, uint8_t value);
  // Adds `frames` samples to interleaved stereo frames (both sides alike).
  void render(std::span<int32_t> stereo_frames);
  // The counter is stopped and its fade over, nothing reaches the speaker: render adds nothing
  // and moves nothing.
  bool silent() const { return !gate_ && !speaker_bit_ && ramp_ == 0; }

 private:
  void load_count(uint32_t counts);
  uint64_t half_period_units(bool high) const;
  void edge_now();

  uint32_t sample_rate_;
  uint32_t ramp_samples_;       // length of the speaker bit's fade
  // The counter.
  uint32_t counts_ = 65536;     // the count in use
  uint32_t next_counts_ = 0;    // a count written while running, taken at the next half-period end
  uint8_t low_byte_ = 0;
  bool awaiting_high_byte_ = false;
  bool halted_ = true;          // after a control word, until a count is written
  bool output_high_ = true;
  uint64_t units_to_edge_ = 0;  // time until the output flips
  // Port 0x61.
  bool gate_ = false;
  bool speaker_bit_ = false;
  uint32_t ramp_ = 0;           // 0 = silent .. ramp_samples_ = fully on
  // The band-limiting residual owed to the next sample.
  double pending_ = 0.0;
};

}  // namespace nw
