#pragma once
// Measuring rendered audio: pitch, level and harmonic content of one side of a stereo stream.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace nw::test {

// Renders `frames` frames from the engine, in device-sized blocks.
std::vector<int16_t> render_frames(AudioEngine& engine, size_t frames);

// One side (0 left, 1 right) of interleaved stereo, from frame `first` on.
std::vector<double> side(const std::vector<int16_t>& stereo, int which, size_t first = 0);

// Fundamental frequency by normalised autocorrelation over lags for min_hz..max_hz: the first
// peak close to the best one (so a period is never taken for two), refined by a parabola.
// Returns 0 when nothing periodic is found.
double pitch_hz(const std::vector<double>& signal, double sample_rate, double min_hz, double max_hz);

double rms(const std::vector<double>& signal);
double peak(const std::vector<double>& signal);

// Amplitude of the component at `hz` (Goertzel over the whole signal, Hann-windowed).
double amplitude_at(const std::vector<double>& signal, double sample_rate, double hz);

}  // namespace nw::test
