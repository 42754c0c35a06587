#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace nw {

struct OplChipState;

// Two OPL2 chips on the Nuked OPL3 core, kept in OPL2 mode (the OPL3 registers above 0xFF cannot
// be reached through an 8-bit register number). Register 0x01 bit 5 (waveform-select enable) is
// honoured as on a real YM3812: while it is clear, every operator plays a sine whatever its 0xE0
// register holds. A chip that has fallen silent (every operator released, see opl_at_rest.h) is
// carried on by a far cheaper path that keeps every counter where the full core would have it.
// Device stand-in: write, render, reset; nothing else.
class OplPair {
 public:
  explicit OplPair(uint32_t sample_rate);
  ~OplPair();
  void reset();
  void write(int chip, uint8_t reg, uint8_t value);  // chip 0 left, 1 right
  // Adds interleaved stereo frames. With stereo off only the left chip is rendered and heard on
  // both sides; the right chip then stands still and is brought back in step, keys up, the next
  // time stereo is asked for, so an old note never sounds from it. Returns whether every chip
  // rendered was at rest (opl_at_rest.h) all through: then nothing can be heard from the pair
  // until it is written to.
  bool render(bool stereo, std::span<int32_t> stereo_frames);

 private:
  void write_chip(OplChipState& c, uint8_t reg, uint8_t value);
  void bring_right_chip_in_step();

  std::unique_ptr<OplChipState> chips_[2];
  uint32_t sample_rate_;
  bool right_in_step_ = true;  // the right chip has been rendered for every frame so far
};

}  // namespace nw
