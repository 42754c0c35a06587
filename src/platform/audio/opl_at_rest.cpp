#include "platform/audio/opl_at_rest.h"

#include <algorithm>
#include <array>

namespace nw {
namespace {

constexpr int reachable_slots = 18;
constexpr int reachable_channels = 9;
constexpr int slots_before_left_mix = 15;  // the core mixes the left side after operator 14
constexpr uint8_t envelope_off = 0;        // the core's number for a finished envelope
constexpr int16_t full_attenuation = 0x1FF;
constexpr uint8_t rhythm_mode = 0x20;      // register 0xBD
constexpr int resample_fraction_bits = 10;

// Twice the frequency multiple of each register value (0.5, 1, 2, ... 10, 10, 12, 12, 15, 15).
constexpr std::array<uint8_t, 16> twice_multiple = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

int16_t clip_sample(int32_t sample) { return static_cast<int16_t>(std::clamp(sample, -32768, 32767)); }

uint32_t phase_increment(const opl3_chip& chip, const opl3_slot& slot) {
  uint16_t f_num = slot.channel->f_num;
  if (slot.reg_vib) {
    int8_t range = static_cast<int8_t>((f_num >> 7) & 7);
    const uint8_t position = chip.vibpos;
    if ((position & 3) == 0) range = 0;
    else if (position & 1) range = static_cast<int8_t>(range >> 1);
    range = static_cast<int8_t>(range >> chip.vibshift);
    if (position & 4) range = static_cast<int8_t>(-range);
    f_num = static_cast<uint16_t>(f_num + range);
  }
  const uint32_t base = static_cast<uint32_t>(f_num << slot.channel->block) >> 1;
  return (base * twice_multiple[slot.reg_mult]) >> 1;
}

// What stays fixed while the chip rests and nothing is written: each operator's feedback and
// wave, where its modulation comes from, and which outputs the channels add up. The phase steps
// change with the vibrato position only.
struct RestingChip {
  struct Operator {
    opl3_slot* slot;
    const int16_t* mod;
    uint32_t increment;
    uint8_t feedback_shift;  // 0: no feedback
    bool sine;               // only the sine carries its sign at full attenuation
  };
  std::array<Operator, reachable_slots> operators{};
  std::array<const int16_t*, reachable_channels * 4> heard{};  // the outputs the channels mix
  int heard_count = 0;
  int32_t left_mask_all = 0;

  explicit RestingChip(opl3_chip& chip) {
    for (int s = 0; s < reachable_slots; ++s) {
      opl3_slot& slot = chip.slot[s];
      const uint8_t fb = slot.channel->fb;
      operators[s] = Operator{&slot, slot.mod, phase_increment(chip, slot),
                              static_cast<uint8_t>(fb != 0 ? 9 - fb : 0), slot.reg_wf == 0};
    }
    // In OPL2 mode every channel is heard on both sides unmasked; a resting operator reads 0 or
    // -1, so no channel's sum needs its 16-bit wrap.
    for (int c = 0; c < reachable_channels; ++c)
      for (const int16_t* out : chip.channel[c].out)
        if (out != &chip.zeromod) heard[heard_count++] = out;
  }

  void follow_vibrato(const opl3_chip& chip) {
    for (Operator& op : operators)
      if (op.slot->reg_vib) op.increment = phase_increment(chip, *op.slot);
  }

  // The operator's sample at full attenuation: the magnitude rounds to 0 whatever the wave, and
  // only the sine (waveform 0) carries its sign, as all ones, through the second half of its cycle.
  static void step(Operator& op) {
    opl3_slot& slot = *op.slot;
    slot.fbmod = op.feedback_shift != 0 ? static_cast<int16_t>((slot.prout + slot.out) >> op.feedback_shift) : 0;
    slot.prout = slot.out;
    slot.pg_phase += op.increment;
    const auto phase = static_cast<uint16_t>((slot.pg_phase >> 9) + *op.mod);
    slot.out = (op.sine && (phase & 0x200) != 0) ? -1 : 0;
  }

  int32_t mix() const {
    int32_t sum = 0;
    for (int i = 0; i < heard_count; ++i) sum += *heard[i];
    return sum;
  }

  // One sample at the chip's own rate, as the core makes it; its right side comes out one sample
  // late, as in the core.
  void generate(opl3_chip& chip, int16_t* buf) {
    buf[1] = clip_sample(chip.mixbuff[1]);
    for (int s = 0; s < slots_before_left_mix; ++s) step(operators[s]);
    chip.mixbuff[0] = mix();
    for (int s = slots_before_left_mix; s < reachable_slots; ++s) step(operators[s]);
    buf[0] = clip_sample(chip.mixbuff[0]);
    chip.mixbuff[1] = mix();

    if ((chip.timer & 0x3F) == 0x3F) chip.tremolopos = static_cast<uint8_t>((chip.tremolopos + 1) % 210);
    chip.tremolo = static_cast<uint8_t>((chip.tremolopos < 105 ? chip.tremolopos : 210 - chip.tremolopos) >>
                                        chip.tremoloshift);
    if ((chip.timer & 0x3FF) == 0x3FF) {
      chip.vibpos = static_cast<uint8_t>((chip.vibpos + 1) & 7);
      follow_vibrato(chip);
    }
    ++chip.timer;
    if (chip.noise & 1) chip.noise ^= 0x800302;
    chip.noise >>= 1;
    ++chip.writebuf_samplecnt;
  }
};


// A chip at rest that has never sounded, or whose every channel was set back to frequency 0 with
// its phases parked in the silent half: no operator's phase moves, every output, feedback memory
// and mix stays 0, so the full core would only move its counters. That is the state of both chips
// after start-up, and of the right chip all through a mono song.
bool chip_is_still(const opl3_chip& chip) {
  if (chip.mixbuff[0] != 0 || chip.mixbuff[1] != 0) return false;
  for (int side = 0; side < 2; ++side)
    if (chip.samples[side] != 0 || chip.oldsamples[side] != 0) return false;
  for (int s = 0; s < reachable_slots; ++s) {
    const opl3_slot& slot = chip.slot[s];
    if (slot.channel->f_num != 0 || slot.out != 0 || slot.prout != 0 || slot.fbmod != 0) return false;
    if (slot.reg_wf == 0 && (slot.pg_phase & (1u << 18)) != 0) return false;  // a sine's second half reads -1
  }
  return true;
}

// The counters of a still chip after `samples` of its own samples, where generate() moves them
// one at a time: a tremolo step every 64 samples, a vibrato step every 1024, the 16-bit timer
// and the noise register.
void advance_still_chip(opl3_chip& chip, uint64_t samples) {
  if (samples == 0) return;
  const uint64_t timer = chip.timer;
  const uint64_t tremolo_steps = (timer + samples) / 64 - timer / 64;
  const uint64_t vibrato_steps = (timer + samples) / 1024 - timer / 1024;
  chip.tremolopos = static_cast<uint8_t>((chip.tremolopos + tremolo_steps) % 210);
  chip.tremolo = static_cast<uint8_t>((chip.tremolopos < 105 ? chip.tremolopos : 210 - chip.tremolopos) >>
                                      chip.tremoloshift);
  chip.vibpos = static_cast<uint8_t>((chip.vibpos + vibrato_steps) & 7);
  chip.timer = static_cast<uint16_t>(timer + samples);
  uint32_t noise = chip.noise;
  for (uint64_t i = 0; i < samples; ++i) {
    if (noise & 1) noise ^= 0x800302;
    noise >>= 1;
  }
  chip.noise = noise;
  chip.writebuf_samplecnt += samples;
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

void opl_generate_at_rest_resampled(opl3_chip& chip, std::span<int16_t> left) {
  if (left.empty()) return;
  if (chip_is_still(chip)) {
    // The resampler makes its chip samples before each output sample while its count is at least
    // the ratio, then moves the count on by one output sample.
    const int64_t count = chip.samplecnt, step = int64_t{1} << resample_fraction_bits;
    const int64_t made = (count + step * static_cast<int64_t>(left.size() - 1)) / chip.rateratio;
    advance_still_chip(chip, static_cast<uint64_t>(made));
    chip.samplecnt = static_cast<int32_t>(count + step * static_cast<int64_t>(left.size()) - made * chip.rateratio);
    std::fill(left.begin(), left.end(), int16_t{0});
    return;
  }
  RestingChip resting(chip);
  for (int16_t& out : left) {
    while (chip.samplecnt >= chip.rateratio) {
      chip.oldsamples[0] = chip.samples[0];
      chip.oldsamples[1] = chip.samples[1];
      resting.generate(chip, chip.samples);
      chip.samplecnt -= chip.rateratio;
    }
    const int32_t old_sample = chip.oldsamples[0], new_sample = chip.samples[0];
    // Between two equal samples the interpolation is that sample: no division needed.
    out = old_sample == new_sample
              ? static_cast<int16_t>(old_sample)
              : static_cast<int16_t>((old_sample * (chip.rateratio - chip.samplecnt) + new_sample * chip.samplecnt) /
                                     chip.rateratio);
    chip.samplecnt += 1 << resample_fraction_bits;
  }
}

}  // namespace nw
