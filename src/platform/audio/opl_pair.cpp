#include "platform/audio/opl_pair.h"

#include "platform/audio/opl_at_rest.h"

#include <algorithm>

namespace nw {

struct OplChipState {
  opl3_chip chip{};
  std::array<uint8_t, 256> registers{};  // what the program wrote, register by register
  bool wave_select_enabled = false;
};

namespace {

bool is_wave_select(uint8_t reg) { return reg >= 0xE0 && reg <= 0xF5; }

}  // namespace

OplPair::OplPair(uint32_t sample_rate) : sample_rate_(sample_rate) {
  for (auto& c : chips_) c = std::make_unique<OplChipState>();
  reset();
}

OplPair::~OplPair() = default;

void OplPair::reset() {
  for (auto& c : chips_) {
    c->registers.fill(0);
    c->wave_select_enabled = false;
    OPL3_Reset(&c->chip, sample_rate_);
  }
  right_in_step_ = true;
}

void OplPair::write_chip(OplChipState& c, uint8_t reg, uint8_t value) {
  c.registers[reg] = value;
  if (is_wave_select(reg)) {
    OPL3_WriteReg(&c.chip, reg, c.wave_select_enabled ? value : 0);
    return;
  }
  if (reg == 0x01) {
    // The OPL3 has no waveform-select enable; the YM3812 forces sine waves while it is off.
    const bool enabled = (value & 0x20) != 0;
    if (enabled != c.wave_select_enabled) {
      c.wave_select_enabled = enabled;
      for (int r = 0xE0; r <= 0xF5; ++r)
        OPL3_WriteReg(&c.chip, static_cast<uint16_t>(r), enabled ? c.registers[r] : 0);
    }
  }
  OPL3_WriteReg(&c.chip, reg, value);
}

void OplPair::write(int chip, uint8_t reg, uint8_t value) {
  write_chip(*chips_[chip], reg, value);
}

// The right chip missed the frames rendered in mono. Rather than let a note it held then sound
// on with a stale envelope, it starts afresh with every register as written but no key down.
void OplPair::bring_right_chip_in_step() {
  OplChipState& c = *chips_[1];
  const std::array<uint8_t, 256> written = c.registers;
  c.registers.fill(0);
  c.wave_select_enabled = false;
  OPL3_Reset(&c.chip, sample_rate_);
  write_chip(c, 0x01, written[0x01]);
  for (int r = 0x02; r <= 0xFF; ++r) {
    uint8_t value = written[r];
    if (r >= 0xB0 && r <= 0xB8) value &= static_cast<uint8_t>(~0x20);  // key-on
    if (r == 0xBD) value &= 0xE0;                                     // rhythm keys
    write_chip(c, static_cast<uint8_t>(r), value);
  }
  right_in_step_ = true;
}

namespace {

constexpr size_t block_frames = 64;

// One chip's left output for `frames` samples; true when the chip was at rest. A chip at rest
// stays at rest until it is written to, and nothing is written during a render, so the choice
// holds for the whole buffer.
bool render_chip(opl3_chip& chip, std::span<int16_t> out) {
  if (opl_chip_at_rest(chip)) {
    opl_generate_at_rest_resampled(chip, out);
    return true;
  }
  int16_t buf[2];
  for (int16_t& sample : out) {
    OPL3_GenerateResampled(&chip, buf);
    sample = buf[0];
  }
  return false;
}

}  // namespace

bool OplPair::render(bool stereo, std::span<int32_t> stereo_frames) {
  if (stereo && !right_in_step_) bring_right_chip_in_step();
  if (!stereo) right_in_step_ = false;
  bool resting = true;
  std::array<int16_t, block_frames> left, right;
  for (size_t done = 0; done < stereo_frames.size() / 2; done += block_frames) {
    const size_t n = std::min(block_frames, stereo_frames.size() / 2 - done);
    resting = render_chip(chips_[0]->chip, std::span(left.data(), n)) && resting;
    if (stereo) resting = render_chip(chips_[1]->chip, std::span(right.data(), n)) && resting;
    const std::array<int16_t, block_frames>& right_side = stereo ? right : left;
    for (size_t i = 0; i < n; ++i) {
      stereo_frames[2 * (done + i)] += left[i];
      stereo_frames[2 * (done + i) + 1] += right_side[i];
    }
  }
  return resting;
}

}  // namespace nw
