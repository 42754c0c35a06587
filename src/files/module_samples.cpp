/*
 * Describes each instrument of an Amiga module and estimates a timer divisor from the module's own
 * speed and tempo. module_sample_profiles places the sample data after the highest pattern that
 * the order table names. It fills each SampleProfile from its 30-byte record and, for a sample
 * that has sound, calls measure_sample. measure_sample sets the decay time, the brightness (a
 * zero-crossing rate) and the noisiness (one minus the best self-correlation).
 * module_timer_divisor scans the played patterns for effect 0xF commands. All numbers in the file
 * are big-endian.
 */
#include "files/module_samples.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/mod_format.h"
#include "files/voice_files.h"
#include "platform/audio/audio_engine.h"

namespace nw {
namespace {

// These offsets follow the module layout: a 20-byte title, 30-byte sample records, the song length
// at 950 and 128 order entries at 952.
constexpr size_t title_size = 20, record_size = 30, order_offset = 952, order_entries = 128, song_length_offset = 950;
constexpr size_t envelope_window = 128;
constexpr double decay_drop = 0.25;  // 12 dB down in amplitude
constexpr size_t brightness_span = 4096;
constexpr size_t pitch_span = 1024, longest_period = 512;

uint32_t be16_at(std::span<const uint8_t> file, size_t at) {
  // A word that the file cuts off reads as 0. The bytes 0x01 0x00 give 256.
  return at + 1 < file.size() ? static_cast<uint32_t>(file[at] << 8 | file[at + 1]) : 0;
}

double rms(std::span<const int8_t> part) {
  double sum = 0;
  for (int8_t s : part) sum += static_cast<double>(s) * s;
  // An empty part gives 0 rather than a division by zero.
  return part.empty() ? 0 : std::sqrt(sum / static_cast<double>(part.size()));
}

// The loudness of each window of the sound, and where it is greatest.
std::vector<double> envelope(std::span<const int8_t> data) {
  std::vector<double> levels;
  for (size_t at = 0; at < data.size(); at += envelope_window)
    levels.push_back(rms(data.subspan(at, std::min(envelope_window, data.size() - at))));
  return levels;
}

double decay_of(std::span<const int8_t> data, bool looped) {
  const std::vector<double> levels = envelope(data);
  if (levels.empty()) return 0;
  const size_t peak = static_cast<size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
  // The decay runs from the start of the peak window to the first later window below a quarter of
  // the peak level. With the peak at window 2 and the first quiet window at 10, that is 8 × 128 =
  // 1024 samples, divided by sample_rate_at_c2.
  for (size_t w = peak + 1; w < levels.size(); ++w)
    if (levels[w] < levels[peak] * decay_drop) return static_cast<double>((w - peak) * envelope_window) / sample_rate_at_c2;
  // Never 12 dB down: a loop holds it on, else the sample's end cuts it off there.
  if (looped) return sustains;
  // When the sound is not looped, the decay runs from the start of the peak window to the end of
  // the data.
  return static_cast<double>(data.size() - peak * envelope_window) / sample_rate_at_c2;
}

double brightness_of(std::span<const int8_t> data) {
  const std::span<const int8_t> part = data.first(std::min(brightness_span, data.size()));
  int crossings = 0;
  for (size_t i = 1; i < part.size(); ++i)
    if ((part[i - 1] < 0) != (part[i] < 0)) ++crossings;
  // This counts sign changes per step between neighbouring samples. A sound that changes sign at
  // every sample gives 1; one that keeps its sign gives 0.
  return part.size() > 1 ? static_cast<double>(crossings) / static_cast<double>(part.size() - 1) : 0;
}

// A pitched sound repeats itself after its period: the normalised correlation with itself shifted
// by some lag comes close to 1. Noise matches itself at no lag.
double noisiness_of(std::span<const int8_t> data) {
  // A sound of fewer than 64 samples counts as fully pitched.
  if (data.size() < 64) return 0;
  const std::vector<double> levels = envelope(data);
  const size_t peak = static_cast<size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
  // The part starts at the loudest window, but early enough that pitch_span samples still fit
  // whenever the sound is that long.
  const size_t start = std::min(peak * envelope_window, data.size() > pitch_span ? data.size() - pitch_span : 0);
  const std::span<const int8_t> part = data.subspan(start, std::min(pitch_span, data.size() - start));
  const size_t half = part.size() / 2;
  double best = 0;
  // Since lag ≤ half and i < half, i + lag stays below part.size(). Each lag compares the first
  // half with the same length starting lag samples later.
  for (size_t lag = 2; lag <= std::min(longest_period, half); ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < half; ++i) {
      const double x = part[i], y = part[i + lag];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    // A lag where either side is silent is skipped. best starts at 0, so a negative correlation
    // never counts.
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return std::clamp(1.0 - best, 0.0, 1.0);
}

}  // namespace

void measure_sample(std::span<const int8_t> data, bool looped, SampleProfile& profile) {
  profile.decay_seconds = decay_of(data, looped);
  profile.brightness = brightness_of(data);
  profile.noisiness = noisiness_of(data);
}

ModuleSamples module_sample_profiles(std::span<const uint8_t> file) {
  ModuleSamples samples;
  int highest = 0;
  // Patterns 0 to highest come before the sample data; order bytes past the file's end are not
  // read.
  for (size_t i = 0; i < order_entries && order_offset + i < file.size(); ++i)
    highest = std::max<int>(highest, file[order_offset + i]);
  size_t data_at = module_header_size + static_cast<size_t>(highest + 1) * module_pattern_size;
  for (size_t k = 0; k < samples.size(); ++k) {
    SampleProfile& s = samples[k];
    const size_t record = title_size + record_size * k;
    // The name is read only when the whole record is inside the file.
    if (record + record_size <= file.size()) s.name = name_from_field(file.subspan(record, 22));
    // Lengths and loops are stored in words and doubled to bytes: 256 becomes 512.
    s.length = 2 * be16_at(file, record + 22);
    // The volume is capped at 64, and a record cut off before that byte gives 0.
    s.volume = record + 25 < file.size() ? std::min<int>(file[record + 25], 64) : 0;
    s.loop_start = 2 * be16_at(file, record + 26);
    s.loop_length = 2 * be16_at(file, record + 28);
    // data_present is what the file really holds of the sample, which can be less than its length.
    s.data_present = static_cast<uint32_t>(std::min<size_t>(s.length, file.size() > data_at ? file.size() - data_at : 0));
    if (s.has_sound()) {
      const auto* bytes = reinterpret_cast<const int8_t*>(file.data() + data_at);
      // A loop that ends past the sample is taken to end with it; the sound up to the loop's end
      // is what plays before it repeats.
      const size_t heard = s.looped() ? std::min<size_t>(s.data_present, s.loop_start + s.loop_length) : s.data_present;
      measure_sample(std::span<const int8_t>(bytes, std::max<size_t>(heard, 16)), s.looped(), s);
    }
    // data_at moves by the declared length, so each sample keeps the place the header gives it
    // even when earlier data is cut off.
    data_at += s.length;
  }
  return samples;
}

uint16_t module_timer_divisor(std::span<const uint8_t> file) {
  int speed = 0, tempo = 0;
  // The length byte is capped at the 128 order entries.
  const size_t length = song_length_offset < file.size() ? std::min<size_t>(file[song_length_offset], order_entries) : 0;
  for (size_t p = 0; p < length && (speed == 0 || tempo == 0); ++p) {
    const size_t pattern_at = module_header_size + static_cast<size_t>(file[order_offset + p]) * module_pattern_size;
    for (size_t cell = 0; cell < module_pattern_size / 4; ++cell) {
      const size_t at = pattern_at + cell * 4;
      if (at + 3 >= file.size()) break;
      // Only effect 0xF with a nonzero parameter counts. Searching positions in order, the first
      // value below 32 sets speed and the first of 32 or more sets tempo.
      if ((file[at + 2] & 0x0F) != 0x0F || file[at + 3] == 0) continue;
      const int x = file[at + 3];
      if (x < 32 && speed == 0) speed = x;
      if (x >= 32 && tempo == 0) tempo = x;
    }
  }
  // Ticks of the song per row over ticks of the module per row, at the module's ticks a second.
  const double ticks_per_second = (tempo != 0 ? tempo : 125) * 2.0 / 5.0;
  // speed / 2 is integer division, so speed 3 gives 4 ticks per row and speed 6 gives 9.
  const double row_ticks = speed != 0 ? speed + speed / 2 : 4;
  // The defaults are tempo 125 and speed 6. Tempo 125 gives 50 ticks a second, speed 6 gives 9
  // song ticks per row, and the rate is 50 × 9 / 6 = 75. With no speed command, the rate is 50 × 4
  // / 6.
  const double rate = ticks_per_second * row_ticks / (speed != 0 ? speed : 6);
  // The divisor is clamped to what a 16-bit value holds, 1 to 65535.
  return static_cast<uint16_t>(std::clamp(std::lround(pit_clock_hz / rate), 1L, 65535L));
}

}  // namespace nw
