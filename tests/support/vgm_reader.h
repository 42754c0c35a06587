#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/vgm_writer.h"

namespace nw::test {

// Reads back what a VGM file holds: the YM3812 writes with their times in 44100 Hz samples, the
// loop point, the chip clock flags and the GD3 track name.
struct VgmContents {
  bool valid = false;
  uint32_t version = 0;
  uint32_t ym3812_clock = 0;
  std::vector<VgmWrite> writes;
  uint64_t total_samples = 0;        // from the header
  uint64_t samples_counted = 0;      // from the waits
  int64_t loop_sample = -1;          // the time at the loop offset, -1 when none
  uint64_t loop_samples = 0;
  std::string title;
};

VgmContents read_vgm(const std::vector<uint8_t>& file);

}  // namespace nw::test
