#pragma once
// The two formats of the AdLib Instrument Maker, which store each register field in a field of its
// own rather than register bytes: parse_voice_file reads them through these.
#include <cstdint>
#include <span>

#include "files/voice_files.h"

namespace nw {

// A bank: a 28-byte header (version, "ADLIB-" at 2, used and total counts at 8 and 10, the names'
// and the voices' offsets at 12 and 16), 12-byte name records (voice index, used flag, 9-byte
// name), 30-byte voice records (percussive flag, voice number, 13 fields for each operator, the
// two wave selects). The unused names are left out.
inline constexpr int bnk_header_size = 28;
inline constexpr int bnk_name_size = 12;
inline constexpr int bnk_voice_size = 30;
bool is_adlib_bnk(std::span<const uint8_t> file);
VoiceSet parse_adlib_bnk(std::span<const uint8_t> file);

// One voice with no name: mode and percussive voice number, then the 26 fields and the two wave
// selects as 16-bit words, low byte first; a 54-byte file ends before the wave selects.
inline constexpr int ins_short_size = 54;
inline constexpr int ins_file_size = 80;
bool is_adlib_ins(std::span<const uint8_t> file);
VoiceSet parse_adlib_ins(std::span<const uint8_t> file);

}  // namespace nw
