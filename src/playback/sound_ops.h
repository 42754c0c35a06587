#pragma once
#include <array>
#include <cstdint>

#include "platform/sound_ports.h"
#include "song/buffer.h"

namespace nw {

// Operator register offsets of FM channels 0..8: operator 1 (modulator) at the offset, operator 2
// (carrier) three above it.
inline constexpr std::array<uint8_t, 9> operator_offsets = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

inline constexpr uint8_t key_on_bits = 0x20;

// FM operations built on opl_write, each with its register order. `voice` points at the first
// byte (the type byte) of an InstrumentRecord: the 13-byte fm_voice.
void load_voice(SoundPorts& ports, int channel, const uint8_t* voice, OplChip chip = OplChip::both);
void key_off(SoundPorts& ports, int channel, OplChip chip = OplChip::both);
void set_frequency(SoundPorts& ports, int channel, uint16_t word, uint8_t key_bits, OplChip chip = OplChip::both);
void set_volume(SoundPorts& ports, int channel, uint8_t value, OplChip chip = OplChip::both);
void silence_channel(SoundPorts& ports, int channel, OplChip chip = OplChip::both);
void prepare_chip_for_preview(SoundPorts& ports);

// The fm_voice of instrument k (1..64) inside SongHeader, copied out (offsets wrap).
std::array<uint8_t, 13> fm_voice_of(const Buffer& song_header, int instrument);

}  // namespace nw
