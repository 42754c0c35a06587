#pragma once
#include <cstdint>
#include <span>

extern "C" {
#include <adplug/nukedopl.h>
}

namespace nw {

// A chip whose every operator has finished its release (envelope off, at full attenuation, no key
// down) and that is not in rhythm mode makes no sound but its sign residue: a sine operator at
// full attenuation reads 0 in the first half of its wave and -1 in the second. The core still
// works through its whole envelope and output pipeline for every sample of that silence, which is
// most of the program's idle processor time.
//
// Only the bank an OPL2 reaches (operators 0-17, channels 0-8) is looked at: the OPL3's second
// bank is never written, so its phases stand still at 0 and its operators read 0.
bool opl_chip_at_rest(const opl3_chip& chip);

// The left output of a chip at rest for `left.size()` output samples, exactly as that many calls
// of OPL3_GenerateResampled would make it, state and all: the timer, tremolo and vibrato
// positions, the noise register, every operator's phase and feedback memory, both sides' mix and
// the resampler move on as in the full core. Only what the core recomputes from these before
// using it (the envelope's step for the sample) is left alone. Nothing may be written to the chip
// meanwhile; it is still at rest afterwards.
void opl_generate_at_rest_resampled(opl3_chip& chip, std::span<int16_t> left);

}  // namespace nw
