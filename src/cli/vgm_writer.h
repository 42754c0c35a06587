#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

// One FM register write at a time given in 44100 Hz samples from the start of the log.
struct VgmWrite {
  uint64_t sample = 0;
  uint8_t chip = 0;  // 0 the first (left) chip, 1 the second (right)
  uint8_t reg = 0;
  uint8_t value = 0;
};

struct VgmSong {
  std::vector<VgmWrite> writes;   // in time order
  uint64_t total_samples = 0;     // the log's length (the last wait runs to here)
  std::optional<uint64_t> loop_sample;  // where a player loops back to, if the song loops
  bool dual_chip = false;         // a stereo song: two YM3812, the second written with command 0xAA
  std::string title;              // the song name, for the GD3 tag
  std::string notes;
};

inline constexpr uint32_t vgm_sample_rate = 44100;
inline constexpr uint32_t ym3812_clock_hz = 3579545;

// A VGM 1.51 file: header, YM3812 commands (0x5A, 0xAA for the second chip) and waits, end, GD3 tag.
std::vector<uint8_t> build_vgm(const VgmSong& song);

}  // namespace nw
