#include "platform/audio/opl_pair.h"

#include <array>

extern "C" {
#include <adplug/nukedopl.h>
}

namespace nw {

struct OplChipState {
  opl3_chip chip{};
  std::array<uint8_t, 256> wave_select{};  // what the program wrote to 0xE0..0xF5
  bool wave_select_enabled = false;
};

OplPair::OplPair(uint32_t sample_rate) : sample_rate_(sample_rate) {
  for (auto& c : chips_) c = std::make_unique<OplChipState>();
  reset();
}

OplPair::~OplPair() = default;

void OplPair::reset() {
  for (auto& c : chips_) {
    *c = OplChipState{};
    OPL3_Reset(&c->chip, sample_rate_);
  }
  touched_ = false;
}

void OplPair::write(int chip, uint8_t reg, uint8_t value) {
  OplChipState& c = *chips_[chip];
  touched_ = true;
  if (reg >= 0xE0 && reg <= 0xF5) {
    c.wave_select[reg] = value;
    OPL3_WriteReg(&c.chip, reg, c.wave_select_enabled ? value : 0);
    return;
  }
  if (reg == 0x01) {
    // The OPL3 core has no waveform-select enable; the YM3812 forces sine waves while it is off.
    const bool enabled = (value & 0x20) != 0;
    if (enabled != c.wave_select_enabled) {
      c.wave_select_enabled = enabled;
      for (int r = 0xE0; r <= 0xF5; ++r)
        OPL3_WriteReg(&c.chip, static_cast<uint16_t>(r), enabled ? c.wave_select[r] : 0);
    }
  }
  OPL3_WriteReg(&c.chip, reg, value);
}

void OplPair::render_frame(bool stereo, int32_t& left, int32_t& right) {
  if (!touched_) return;  // a chip never written is silent: skip the work
  int16_t buf[2];
  OPL3_GenerateResampled(&chips_[0]->chip, buf);
  if (!stereo) {
    left += buf[0];
    right += buf[0];
    return;
  }
  left += buf[0];
  OPL3_GenerateResampled(&chips_[1]->chip, buf);
  right += buf[0];
}

}  // namespace nw
