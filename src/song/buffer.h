#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace nw {

// One of the program's 64 KB working buffers. Offsets are 16-bit and wrap modulo 65536: every
// address the program computes goes through at(), so a pattern number beyond the store's end
// aliases a lower one exactly as real-mode segment arithmetic does. The bytes live on the heap, so
// a song (two buffers) can be built, returned and kept as a value without filling a small stack.
struct Buffer {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(65536);

  // The given bytes from offset 0 and zero bytes after them up to `end`: a store filled from a file.
  void assign_start(std::span<const uint8_t> start, size_t end = 65536) {
    const size_t n = std::min({start.size(), end, bytes.size()});
    std::copy_n(start.begin(), n, bytes.begin());
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
  }

  uint8_t& at(uint16_t offset) { return bytes[offset]; }
  uint8_t at(uint16_t offset) const { return bytes[offset]; }
  uint16_t word(uint16_t offset) const {  // little-endian, both bytes wrapping
    return static_cast<uint16_t>(at(offset) | at(static_cast<uint16_t>(offset + 1)) << 8);
  }
  void set_word(uint16_t offset, uint16_t value) {
    at(offset) = static_cast<uint8_t>(value);
    at(static_cast<uint16_t>(offset + 1)) = static_cast<uint8_t>(value >> 8);
  }
  void fill(uint8_t value) { std::fill(bytes.begin(), bytes.end(), value); }
};

// The working buffers beside the song's two stores (which the Song holds).
struct Buffers {
  Buffer main_screen_picture;   // decoded first picture (64000 bytes used)
  Buffer sprite_sheet_picture;  // decoded second picture: dialog faces and the FM editor panel
  Buffer scratch_buffer;        // workspace owned by whichever operation runs
};

}  // namespace nw
