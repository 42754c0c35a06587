#pragma once
// What a module's samples sound like, measured from their data: the start of choosing an FM voice
// for each of them.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace nw {

// The rate a sample plays at on its own note, C-2 on an Amiga: its times are counted at this rate.
inline constexpr double sample_rate_at_c2 = 8363.0;
inline constexpr double sustains = std::numeric_limits<double>::infinity();

// One sample record (name 22 bytes, then length, finetune, volume, loop start and loop length;
// lengths in 16-bit words, big-endian) and what its data shows.
struct SampleProfile {
  std::string name;
  uint32_t length = 0;       // bytes, as the record says
  uint32_t loop_start = 0;   // bytes
  uint32_t loop_length = 0;  // bytes; a loop of one word or less is none
  int volume = 0;
  uint32_t data_present = 0;  // bytes of the sample the file really holds
  bool looped() const { return loop_length > 2; }
  bool has_sound() const { return data_present >= 16; }
  // Seconds from the loudest moment until the sound is 12 dB down, or until it ends when it ends
  // first; `sustains` for a looped sample that never falls that far.
  double decay_seconds = 0;
  // Zero crossings per sample at the start of the sound: low for a bass, high for a hi-hat.
  double brightness = 0;
  // 0 for a pure pitch, towards 1 for noise: one less the best match of the sound with itself
  // shifted by up to a long period.
  double noisiness = 0;
};

// The most of a module file read with its samples: 31 samples of at most 128 KiB after 64
// patterns and the header.
inline constexpr size_t module_file_read_limit = size_t{8} << 20;

// The 31 samples of an M.K. module: their records, and their data where the file holds it (it
// begins after the highest pattern the order table names). A file cut short gives what it holds.
using ModuleSamples = std::array<SampleProfile, 31>;
ModuleSamples module_sample_profiles(std::span<const uint8_t> file);

// The measures of one sample's data (signed 8-bit), looped or not.
void measure_sample(std::span<const int8_t> data, bool looped, SampleProfile& profile);

// The timer divisor at which the song converted from the module plays at the module's own pace:
// a module ticks 50 times a second, or 2/5 of its first tempo command (F with 32 or more); the
// conversion turned its speeds (F under 32) into key speeds half as long again, and a song without
// any plays 4 ticks a row.
uint16_t module_timer_divisor(std::span<const uint8_t> file);

}  // namespace nw
