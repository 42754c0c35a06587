#include "platform/audio/speaker_synth.h"

#include <cmath>

namespace nw {
namespace {

constexpr double pit_hz = 1193182.0;

// The polyBLEP residual that smooths a unit step at phase 0 of a waveform advancing dt per sample.
double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SpeakerSynth::SpeakerSynth(uint32_t sample_rate) : sample_rate_(sample_rate) { reset(); }

void SpeakerSynth::reset() {
  phase_ = 0.0;
  gate_ = false;
  level_ = 0.0;
  set_divisor(0);
}

void SpeakerSynth::set_divisor(uint16_t divisor) {
  const double counts = divisor == 0 ? 65536.0 : divisor;
  increment_ = pit_hz / counts / sample_rate_;
}

void SpeakerSynth::set_gate(bool on) { gate_ = on; }

void SpeakerSynth::tone_mode() { phase_ = 0.0; }

int32_t SpeakerSynth::render_sample() {
  const double target = gate_ ? 1.0 : 0.0;
  level_ += (target - level_) * 0.02;
  if (level_ < 1e-4 && !gate_) {
    level_ = 0.0;
    return 0;
  }
  double value = 0.0;
  if (increment_ < 0.5) {
    value = phase_ < 0.5 ? 1.0 : -1.0;
    value += poly_blep(phase_, increment_);
    value -= poly_blep(std::fmod(phase_ + 0.5, 1.0), increment_);
  }
  phase_ += increment_;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  return static_cast<int32_t>(std::lround(value * amplitude * level_));
}

}  // namespace nw
