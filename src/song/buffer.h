#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace nw {

// One of the program's 64 KB working buffers. Offsets are 16-bit and wrap modulo 65536: every
// address the program computes goes through at(), so a pattern number beyond the store's end
// aliases a lower one exactly as the old real-mode segment arithmetic did.
struct Buffer {
  std::array<uint8_t, 65536> bytes{};

  uint8_t& at(uint16_t offset) { return bytes[offset]; }
  uint8_t at(uint16_t offset) const { return bytes[offset]; }
  uint16_t word(uint16_t offset) const {  // little-endian, both bytes wrapping
    return static_cast<uint16_t>(at(offset) | at(static_cast<uint16_t>(offset + 1)) << 8);
  }
  void set_word(uint16_t offset, uint16_t value) {
    at(offset) = static_cast<uint8_t>(value);
    at(static_cast<uint16_t>(offset + 1)) = static_cast<uint8_t>(value >> 8);
  }
  void fill(uint8_t value) { bytes.fill(value); }
};

// The five buffers allocated at start-up, in this order.
struct Buffers {
  Buffer main_screen_picture;   // decoded first picture (64000 bytes used)
  Buffer sprite_sheet_picture;  // decoded second picture: dialog faces and the FM editor panel
  Buffer pattern_store;         // every pattern, cell after cell
  Buffer song_header;           // song name, order list, instrument records
  Buffer scratch_buffer;        // workspace owned by whichever operation runs
};

inline std::unique_ptr<Buffers> allocate_buffers() { return std::make_unique<Buffers>(); }

}  // namespace nw
