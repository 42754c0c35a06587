#pragma once
#include <cstdint>
#include <memory>

namespace nw {

struct OplChipState;

// Two OPL2 chips on the Nuked OPL3 core, kept in OPL2 mode. Register 0x01 bit 5 (waveform-select
// enable) is honoured as on a real YM3812: while it is clear, every operator plays a sine whatever
// its 0xE0 register holds. Device stand-in: write, render, reset; nothing else.
class OplPair {
 public:
  explicit OplPair(uint32_t sample_rate);
  ~OplPair();
  void reset();
  void write(int chip, uint8_t reg, uint8_t value);  // chip 0 left, 1 right
  // Adds one output frame. With stereo off only the left chip is rendered and heard on both sides.
  void render_frame(bool stereo, int32_t& left, int32_t& right);
  bool touched() const { return touched_; }

 private:
  std::unique_ptr<OplChipState> chips_[2];
  uint32_t sample_rate_;
  bool touched_ = false;
};

}  // namespace nw
