/*
 * Turns FM operations into opl_write sequences: loading a voice into a channel's two operators,
 * keying off, writing a frequency with key bits, writing one carrier register or silencing a
 * channel, and copying a voice out of the song header. The channel calls write to both chips
 * unless given one.
 */
#include "playback/sound_ops.h"

#include "song/song_layout.h"

namespace nw {

void load_voice(SoundPorts& ports, int channel, const uint8_t* voice, OplChip chip) {
  const uint8_t op = operator_offsets[channel];
  // Byte 11, the carrier's copy of the connection byte, is never sent.
  ports.opl_write(0x20 + op, voice[1], chip);
  ports.opl_write(0x23 + op, voice[7], chip);
  ports.opl_write(0x40 + op, voice[2], chip);
  ports.opl_write(0x43 + op, voice[8], chip);
  ports.opl_write(0x60 + op, voice[3], chip);
  ports.opl_write(0x63 + op, voice[9], chip);
  ports.opl_write(0x80 + op, voice[4], chip);
  ports.opl_write(0x83 + op, voice[10], chip);
  ports.opl_write(static_cast<uint8_t>(0xC0 + channel), voice[5], chip);
  ports.opl_write(0xE0 + op, voice[6], chip);
  ports.opl_write(0xE3 + op, voice[12], chip);
}

void key_off(SoundPorts& ports, int channel, OplChip chip) {
  ports.opl_write(static_cast<uint8_t>(0xB0 + channel), 0x00, chip);
}

void set_frequency(SoundPorts& ports, int channel, uint16_t word, uint8_t key_bits, OplChip chip) {
  ports.opl_write(static_cast<uint8_t>(0xA0 + channel), static_cast<uint8_t>(word & 0xFF), chip);
  // The high byte also carries key_bits, so a frequency and its key state go out in the same
  // write.
  ports.opl_write(static_cast<uint8_t>(0xB0 + channel), static_cast<uint8_t>((word >> 8) | key_bits), chip);
}

void set_volume(SoundPorts& ports, int channel, uint8_t value, OplChip chip) {
  ports.opl_write(0x43 + operator_offsets[channel], value, chip);
}

void silence_channel(SoundPorts& ports, int channel, OplChip chip) {
  ports.opl_write(static_cast<uint8_t>(0xB0 + channel), 0x00, chip);
  ports.opl_write(0x43 + operator_offsets[channel], 0xFF, chip);
}

void prepare_chip_for_preview(SoundPorts& ports) {
  ports.opl_write(0xB0, 0x00);
  ports.opl_write(0x01, 0x00);
  ports.opl_write(0x04, 0x00);
  ports.opl_write(0x08, 0x00);
  ports.opl_write(0xBD, 0xC0);
}

std::array<uint8_t, 13> fm_voice_of(const Buffer& song_header, int instrument) {
  std::array<uint8_t, 13> voice{};
  // Counted from the header start, whereas the player's load_instrument counts from order_base.
  const uint16_t base = instrument_record_offset(instrument);
  for (int i = 0; i < 13; ++i) voice[i] = song_header.at(static_cast<uint16_t>(base + i));
  return voice;
}

}  // namespace nw
