#include "platform/audio/opl_at_rest.h"

#include <algorithm>
#include <array>

namespace nw {
namespace {

constexpr int reachable_slots = 18;
constexpr int reachable_channels = 9;
constexpr uint8_t envelope_off = 0;       // the core's number for a finished envelope
constexpr int16_t full_attenuation = 0x1FF;
constexpr uint8_t rhythm_mode = 0x20;     // register 0xBD
constexpr int resample_fraction_bits = 10;

// Twice the frequency multiple of each register value (0.5, 1, 2, ... 10, 10, 12, 12, 15, 15).
constexpr std::array<uint8_t, 16> twice_multiple = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

int16_t clip_sample(int32_t sample) { return static_cast<int16_t>(std::clamp(sample, -32768, 32767)); }

uint16_t vibrato_f_number(const opl3_chip& chip, const opl3_slot& slot) {
  const uint16_t f_num = slot.channel->f_num;
  if (!slot.reg_vib) return f_num;
  int8_t range = static_cast<int8_t>((f_num >> 7) & 7);
  const uint8_t position = chip.vibpos;
  if ((position & 3) == 0) range = 0;
  else if (position & 1) range = static_cast<int8_t>(range >> 1);
  range = static_cast<int8_t>(range >> chip.vibshift);
  if (position & 4) range = static_cast<int8_t>(-range);
  return static_cast<uint16_t>(f_num + range);
}

// The operator's sample at full attenuation: the magnitude rounds to 0 whatever the wave, and only
// the sine (waveform 0) carries its sign, as all ones, through the second half of its cycle.
void step_slot(const opl3_chip& chip, opl3_slot& slot) {
  const opl3_channel& channel = *slot.channel;
  slot.fbmod = channel.fb != 0 ? static_cast<int16_t>((slot.prout + slot.out) >> (9 - channel.fb)) : 0;
  slot.prout = slot.out;
  const uint32_t base = static_cast<uint32_t>(vibrato_f_number(chip, slot) << channel.block) >> 1;
  slot.pg_phase += (base * twice_multiple[slot.reg_mult]) >> 1;
  const auto phase = static_cast<uint16_t>((slot.pg_phase >> 9) + *slot.mod);
  slot.out = (slot.reg_wf == 0 && (phase & 0x200) != 0) ? -1 : 0;
}

int32_t mix(const opl3_chip& chip, bool right) {
  int32_t sum = 0;
  for (int c = 0; c < reachable_channels; ++c) {
    const opl3_channel& channel = chip.channel[c];
    int16_t accumulated = 0;
    for (const int16_t* out : channel.out) accumulated = static_cast<int16_t>(accumulated + *out);
    sum += static_cast<int16_t>(accumulated & (right ? channel.chb : channel.cha));
  }
  return sum;
}

// One sample at the chip's own rate. The core mixes the left side after operator 14 and the right
// after the rest, as the real chip's pipeline does; the right side comes out one sample late.
void generate_at_rest(opl3_chip& chip, int16_t* buf) {
  buf[1] = clip_sample(chip.mixbuff[1]);
  for (int s = 0; s < 15; ++s) step_slot(chip, chip.slot[s]);
  chip.mixbuff[0] = mix(chip, false);
  for (int s = 15; s < reachable_slots; ++s) step_slot(chip, chip.slot[s]);
  buf[0] = clip_sample(chip.mixbuff[0]);
  chip.mixbuff[1] = mix(chip, true);

  if ((chip.timer & 0x3F) == 0x3F) chip.tremolopos = static_cast<uint8_t>((chip.tremolopos + 1) % 210);
  chip.tremolo = static_cast<uint8_t>((chip.tremolopos < 105 ? chip.tremolopos : 210 - chip.tremolopos) >>
                                      chip.tremoloshift);
  if ((chip.timer & 0x3FF) == 0x3FF) chip.vibpos = static_cast<uint8_t>((chip.vibpos + 1) & 7);
  ++chip.timer;
  if (chip.noise & 1) chip.noise ^= 0x800302;
  chip.noise >>= 1;
  ++chip.writebuf_samplecnt;
}

}  // namespace

bool opl_chip_at_rest(const opl3_chip& chip) {
  if (chip.rhy & rhythm_mode) return false;
  for (int s = 0; s < reachable_slots; ++s) {
    const opl3_slot& slot = chip.slot[s];
    if (slot.eg_gen != envelope_off || slot.eg_rout != full_attenuation || slot.key != 0) return false;
  }
  return true;
}

void opl_generate_at_rest_resampled(opl3_chip& chip, int16_t* buf) {
  while (chip.samplecnt >= chip.rateratio) {
    chip.oldsamples[0] = chip.samples[0];
    chip.oldsamples[1] = chip.samples[1];
    generate_at_rest(chip, chip.samples);
    chip.samplecnt -= chip.rateratio;
  }
  for (int side = 0; side < 2; ++side)
    buf[side] = static_cast<int16_t>(
        (chip.oldsamples[side] * (chip.rateratio - chip.samplecnt) + chip.samples[side] * chip.samplecnt) /
        chip.rateratio);
  chip.samplecnt += 1 << resample_fraction_bits;
}

}  // namespace nw
