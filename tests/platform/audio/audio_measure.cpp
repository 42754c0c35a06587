/*
 * Turns the engine's interleaved 16-bit stereo output into one side as doubles and measures it:
 * pitch by normalised autocorrelation, RMS and peak level, and the amplitude of a single
 * frequency. render_frames and side feed the measuring functions, which only read their input.
 */
#include "audio_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nw::test {

std::vector<int16_t> render_frames(AudioEngine& engine, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  for (size_t done = 0; done < frames;) {
    // Renders at most 256 frames per call, so the last block may be shorter.
    const size_t block = std::min<size_t>(256, frames - done);
    engine.render(out.data() + done * 2, block);
    done += block;
  }
  return out;
}

std::vector<double> side(const std::vector<int16_t>& stereo, int which, size_t first) {
  std::vector<double> s;
  // Starts at interleaved index first*2+which and steps by 2 to stay on one side.
  for (size_t i = first * 2 + static_cast<size_t>(which); i < stereo.size(); i += 2) s.push_back(stereo[i]);
  return s;
}

double pitch_hz(const std::vector<double>& x, double sample_rate, double min_hz, double max_hz) {
  // At 48000 Hz over 100..2000 Hz this gives lags 24..481.
  const size_t min_lag = static_cast<size_t>(std::floor(sample_rate / max_hz));
  const size_t max_lag = static_cast<size_t>(std::ceil(sample_rate / min_hz)) + 1;
  // Needs enough samples for every lag to use the same window of n products.
  if (min_lag < 1 || x.size() < 2 * max_lag + 2) return 0.0;
  const size_t n = x.size() - max_lag - 1;
  std::vector<double> r(max_lag + 2, 0.0);
  // Runs one lag beyond each end so the peak test and the parabola always have both neighbours.
  for (size_t lag = min_lag - 1; lag <= max_lag + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      xy += x[i] * x[i + lag];
      xx += x[i] * x[i];
      yy += x[i + lag] * x[i + lag];
    }
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
  }
  const double best = *std::max_element(r.begin() + static_cast<long>(min_lag), r.begin() + static_cast<long>(max_lag) + 1);
  // A best correlation below 0.5 counts as not periodic.
  if (best < 0.5) return 0.0;
  for (size_t lag = min_lag; lag <= max_lag; ++lag) {
    // Takes the first local maximum within 97% of the best, not the best itself, so a double
    // period is never chosen.
    if (r[lag] >= 0.97 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      const double denominator = a - 2 * b + c;
      const double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0.0;
      return sample_rate / (static_cast<double>(lag) + shift);
    }
  }
  return 0.0;
}

double rms(const std::vector<double>& x) {
  double sum = 0;
  for (const double v : x) sum += v * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double peak(const std::vector<double>& x) {
  double p = 0;
  for (const double v : x) p = std::max(p, std::abs(v));
  return p;
}

double amplitude_at(const std::vector<double>& x, double sample_rate, double hz) {
  const double w = 2 * std::numbers::pi * hz / sample_rate;
  const double n = static_cast<double>(x.size());
  double re = 0, im = 0, window_sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    re += x[i] * window * std::cos(w * static_cast<double>(i));
    im -= x[i] * window * std::sin(w * static_cast<double>(i));
    window_sum += window;
  }
  // Dividing by the window sum and doubling turns the Hann-weighted sum into the sine's peak
  // amplitude.
  return 2 * std::hypot(re, im) / window_sum;
}

}  // namespace nw::test
