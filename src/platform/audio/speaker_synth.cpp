#include "platform/audio/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_engine.h"

namespace nw {

SpeakerSynth::SpeakerSynth(uint32_t sample_rate)
    : sample_rate_(sample_rate), ramp_samples_(std::max<uint32_t>(1, sample_rate / 1000)) {
  reset();
}

void SpeakerSynth::reset() {
  counts_ = 65536;
  next_counts_ = 0;
  low_byte_ = 0;
  awaiting_high_byte_ = false;
  halted_ = true;
  output_high_ = true;
  units_to_edge_ = 0;
  gate_ = false;
  speaker_bit_ = false;
  ramp_ = 0;
  pending_ = 0.0;
}

uint64_t SpeakerSynth::half_period_units(bool high) const {
  // A count of 1 has no low half on paper; keep every half at least one count long.
  const uint32_t half = std::max<uint32_t>(1, high ? (counts_ + 1) / 2 : counts_ / 2);
  return static_cast<uint64_t>(half) * sample_rate_;
}

// The output flips at the current instant, just before the next sample.
void SpeakerSynth::edge_now() {
  const double step = output_high_ ? -2.0 : 2.0;
  output_high_ = !output_high_;
  pending_ -= step / 2.0;  // the sample at the edge sits half-way
}

void SpeakerSynth::load_count(uint32_t counts) {
  if (halted_) {
    // After a control word the count starts a fresh period at once, output high.
    counts_ = counts;
    halted_ = false;
    units_to_edge_ = half_period_units(true);
  } else {
    next_counts_ = counts;
  }
}

void SpeakerSynth::write(uint16_t port, uint8_t value) {
  switch (port) {
    case control_port:
      if ((value >> 6) != 2) return;  // another channel's control word
      if (!output_high_) edge_now();
      halted_ = true;
      next_counts_ = 0;
      awaiting_high_byte_ = false;
      return;
    case count_port:
      if (!awaiting_high_byte_) {
        low_byte_ = value;
        awaiting_high_byte_ = true;
        return;
      }
      awaiting_high_byte_ = false;
      {
        const uint32_t counts = static_cast<uint32_t>(value) << 8 | low_byte_;
        load_count(counts == 0 ? 65536 : counts);
      }
      return;
    case gate_port: {
      const bool gate = (value & 0x01) != 0;
      // A low gate holds the output high; raising it reloads the counter for a new period.
      if (!gate && !output_high_) edge_now();
      if (gate && !gate_ && !halted_) {
        if (next_counts_ != 0) counts_ = std::exchange(next_counts_, 0);
        units_to_edge_ = half_period_units(true);
      }
      gate_ = gate;
      speaker_bit_ = (value & 0x02) != 0;
      return;
    }
    default:
      return;
  }
}

void SpeakerSynth::render(std::span<int32_t> stereo_frames) {
  const uint64_t sample_units = pit_clock_hz;
  if (silent()) {
    // The usual state.
    pending_ = 0.0;
    return;
  }
  for (size_t i = 0; i + 1 < stereo_frames.size(); i += 2) {
    if (speaker_bit_) {
      if (ramp_ < ramp_samples_) ++ramp_;
    } else if (ramp_ > 0) {
      --ramp_;
    }
    const bool running = gate_ && !halted_;
    // A half-period shorter than a sample is above half the output rate: nothing audible.
    const bool ultrasonic = static_cast<uint64_t>(counts_ / 2) * sample_rate_ < sample_units;
    double value = 0.0;
    if (!(running && ultrasonic)) value = (output_high_ ? 1.0 : -1.0) + pending_;
    pending_ = 0.0;
    if (running) {
      // Edges inside (this sample, next sample]: this sample lies before each, the next after it.
      while (units_to_edge_ <= sample_units) {
        const double f = static_cast<double>(units_to_edge_) / static_cast<double>(sample_units);
        const double h = output_high_ ? -2.0 : 2.0;
        if (!ultrasonic) {
          value += h / 2.0 * (1.0 - f) * (1.0 - f);
          pending_ -= h / 2.0 * f * f;
        }
        output_high_ = !output_high_;
        if (next_counts_ != 0) counts_ = std::exchange(next_counts_, 0);
        units_to_edge_ += half_period_units(output_high_);
      }
      units_to_edge_ -= sample_units;
    }
    if (ramp_ == 0) continue;
    const int32_t sample =
        static_cast<int32_t>(std::lround(value * amplitude * ramp_ / static_cast<double>(ramp_samples_)));
    stereo_frames[i] += sample;
    stereo_frames[i + 1] += sample;
  }
}

}  // namespace nw
