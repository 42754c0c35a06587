#include "files/voice_files.h"

#include <algorithm>
#include <cstring>

#include "files/adlib_voices.h"
#include "files/byte_order.h"
#include "files/file_texts.h"
#include "files/wad_lump.h"

namespace nw {
namespace {

bool has_magic(std::span<const uint8_t> file, size_t at, std::string_view magic) {
  return file.size() >= at + magic.size() && std::memcmp(file.data() + at, magic.data(), magic.size()) == 0;
}

// The SBI's register bytes, as IBK records begin too: the two operators' registers side by side,
// modulator first, then the channel's 0xC0.
constexpr int sbi_register_count = 11;
constexpr int sbi_name_offset = 4, sbi_name_size = 32, sbi_registers_offset = 36;
constexpr int sbi_shortest = sbi_registers_offset + sbi_register_count;  // the padding may be missing

FmVoice from_sbi_registers(const uint8_t* r, std::string name) {
  return make_fm_voice({r[0], r[2], r[4], r[6], r[8]}, {r[1], r[3], r[5], r[7], r[9]}, r[10], std::move(name));
}

void put_sbi_registers(const FmVoice& voice, uint8_t* r) {
  const OperatorRegisters m = modulator_of(voice), c = carrier_of(voice);
  const uint8_t bytes[sbi_register_count] = {m.r20, c.r20, m.r40, c.r40, m.r60, c.r60, m.r80, c.r80,
                                             m.rE0, c.rE0, channel_c0(voice)};
  std::copy(std::begin(bytes), std::end(bytes), r);
}

void put_name(std::string_view name, uint8_t* field, size_t field_size) {
  std::copy_n(name.begin(), std::min(name.size(), field_size - 1), field);  // always zero-ended
}

// "SBI" and 0x1A, or 0x1D as some editors wrote it; inside a bank the records after the first may
// say "2OP" instead.
bool has_sbi_magic(std::span<const uint8_t> record, bool in_bank) {
  const bool tag = has_magic(record, 0, "SBI") || (in_bank && has_magic(record, 0, "2OP"));
  return tag && record.size() > 3 && (record[3] == 0x1A || record[3] == 0x1D);
}

FmVoice sbi_voice(std::span<const uint8_t> record) {
  return from_sbi_registers(record.data() + sbi_registers_offset,
                            name_from_field(record.subspan(sbi_name_offset, sbi_name_size)));
}

VoiceSet parse_sbi(std::span<const uint8_t> file) {
  if (file.size() < sbi_shortest) return voice_refusal(file_too_short);
  VoiceSet set;
  const size_t records = file.size() / sbi_file_size;
  bool bank = records > 1 && file.size() % sbi_file_size == 0;
  for (size_t i = 1; bank && i < records; ++i) bank = has_sbi_magic(file.subspan(i * sbi_file_size, 4), true);
  set.format = bank ? VoiceFormat::sbi_bank : VoiceFormat::sbi;
  for (size_t i = 0; i < (bank ? records : 1); ++i) set.voices.push_back(sbi_voice(file.subspan(i * sbi_file_size)));
  return set;
}

constexpr int ibk_record_size = 16, ibk_name_size = 9;
constexpr int ibk_names_offset = 4 + ibk_voice_count * ibk_record_size;

VoiceSet parse_ibk(std::span<const uint8_t> file) {
  if (file.size() < ibk_file_size) return voice_refusal(file_too_short);
  VoiceSet set;
  set.format = VoiceFormat::ibk;
  for (int i = 0; i < ibk_voice_count; ++i)
    set.voices.push_back(from_sbi_registers(file.data() + 4 + i * ibk_record_size,
                                            name_from_field(file.subspan(ibk_names_offset + i * ibk_name_size, ibk_name_size))));
  return set;
}

// DMX's bank (Doom's GENMIDI): each record is flags, fine tune and fixed note (4 bytes), then two
// voices of 16 bytes; the second sounds only in double-voice instruments, the first always.
// A voice: modulator 0x20 0x60 0x80 0xE0, KSL bits and total level (0x40 between them), 0xC0,
// the carrier's six the same way, an unused byte and a note offset.
constexpr std::string_view op2_magic = "#OPL_II#";
constexpr int op2_record_size = 36, op2_name_size = 32;
constexpr int op2_names_offset = 8 + op2_voice_count * op2_record_size;
constexpr int op2_file_size = op2_names_offset + op2_voice_count * op2_name_size;

OperatorRegisters op2_operator(const uint8_t* o) {
  return {o[0], static_cast<uint8_t>(o[4] | o[5]), o[1], o[2], o[3]};
}

VoiceSet parse_op2(std::span<const uint8_t> file) {
  if (file.size() < op2_file_size) return voice_refusal(file_too_short);
  VoiceSet set;
  set.format = VoiceFormat::dmx_op2;
  for (int i = 0; i < op2_voice_count; ++i) {
    const uint8_t* voice = file.data() + 8 + i * op2_record_size + 4;
    set.voices.push_back(make_fm_voice(op2_operator(voice), op2_operator(voice + 7), voice[6],
                                       name_from_field(file.subspan(op2_names_offset + i * op2_name_size, op2_name_size))));
  }
  return set;
}

// The OPL3 bank editor's instrument file: magic, version (low byte first), a drum flag, then the
// instrument: a 32-byte name, two key offsets (16-bit), velocity offset, second voice's detune,
// drum key, flags, the two voices' 0xC0, four operators of 5 bytes (0x20 0x40 0x60 0x80 0xE0),
// first voice's carrier and modulator, then the second voice's; from version 3 on, two 16-bit
// delays. A four-operator instrument gives its first voice.
constexpr std::string_view opli_magic{"WOPL3-INST\0", 11};
constexpr int opli_latest_version = 3;
constexpr int opli_entry_offset = 14, opli_entry_size = 62, opli_delays_size = 4;

VoiceSet parse_opli(std::span<const uint8_t> file) {
  if (file.size() < opli_entry_offset) return voice_refusal(file_too_short);
  const int version = le16(file.data() + 11);
  if (version < 1 || version > opli_latest_version) return voice_refusal(unknown_opli_version);
  const size_t size = opli_entry_size + (version >= 3 ? opli_delays_size : 0);
  if (file.size() < opli_entry_offset + size) return voice_refusal(file_too_short);
  const uint8_t* entry = file.data() + opli_entry_offset;
  const auto op = [&](int n) {
    const uint8_t* o = entry + 42 + 5 * n;
    return OperatorRegisters{o[0], o[1], o[2], o[3], o[4]};
  };
  VoiceSet set;
  set.format = VoiceFormat::opli;
  set.voices.push_back(make_fm_voice(op(1), op(0), entry[40], name_from_field(file.subspan(opli_entry_offset, 32))));
  return set;
}

VoiceSet parse_genmidi(std::span<const uint8_t> wad) {
  const LumpFind lump = find_wad_lump(wad, "GENMIDI");
  if (!lump.found) return voice_refusal(lump.status);
  if (!has_magic(lump.bytes, 0, op2_magic)) return voice_refusal(not_an_instrument_file);
  VoiceSet set = parse_op2(lump.bytes);
  if (set.ok()) set.format = VoiceFormat::wad;
  return set;
}

}  // namespace

FmVoice make_fm_voice(const OperatorRegisters& m, const OperatorRegisters& c, uint8_t rC0, std::string name) {
  FmVoice voice;
  voice.record = {fm_voice_type, m.r20, m.r40, m.r60, m.r80, rC0, m.rE0, c.r20, c.r40, c.r60, c.r80, rC0, c.rE0};
  voice.name = std::move(name);
  return voice;
}

OperatorRegisters modulator_of(const FmVoice& v) {
  return {v.record[1], v.record[2], v.record[3], v.record[4], v.record[6]};
}

OperatorRegisters carrier_of(const FmVoice& v) {
  return {v.record[7], v.record[8], v.record[9], v.record[10], v.record[12]};
}

std::string_view voice_format_name(VoiceFormat format) {
  switch (format) {
    case VoiceFormat::sbi: return "SBI";
    case VoiceFormat::sbi_bank: return "SBI BANK";
    case VoiceFormat::ibk: return "IBK";
    case VoiceFormat::adlib_bnk: return "ADLIB BNK";
    case VoiceFormat::adlib_ins: return "ADLIB INS";
    case VoiceFormat::dmx_op2: return "DMX OP2";
    case VoiceFormat::opli: return "OPLI";
    case VoiceFormat::wad: return "WAD GENMIDI";
    case VoiceFormat::none: break;
  }
  return "NONE";
}

VoiceSet voice_refusal(std::string_view reason) {
  VoiceSet set;
  set.status = reason;
  return set;
}

std::string name_from_field(std::span<const uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return std::string(field.begin(), end);
}

VoiceSet parse_voice_file(std::span<const uint8_t> file) {
  if (has_sbi_magic(file, false)) return parse_sbi(file);
  if (has_magic(file, 0, "IBK\x1A")) return parse_ibk(file);
  if (has_magic(file, 0, op2_magic)) return parse_op2(file);
  if (has_magic(file, 0, opli_magic)) return parse_opli(file);
  if (has_magic(file, 0, "IWAD") || has_magic(file, 0, "PWAD")) return parse_genmidi(file);
  if (is_adlib_bnk(file)) return parse_adlib_bnk(file);
  if (is_adlib_ins(file)) return parse_adlib_ins(file);
  return voice_refusal(not_an_instrument_file);
}

std::vector<uint8_t> write_sbi(const FmVoice& voice) {
  std::vector<uint8_t> file(sbi_file_size, 0);
  std::copy_n("SBI\x1A", 4, file.begin());
  put_name(voice.name, file.data() + sbi_name_offset, sbi_name_size);
  put_sbi_registers(voice, file.data() + sbi_registers_offset);
  return file;
}

std::vector<uint8_t> write_ibk(std::span<const FmVoice> voices) {
  std::vector<uint8_t> file(ibk_file_size, 0);
  std::copy_n("IBK\x1A", 4, file.begin());
  for (size_t i = 0; i < std::min<size_t>(voices.size(), ibk_voice_count); ++i) {
    put_sbi_registers(voices[i], file.data() + 4 + i * ibk_record_size);
    put_name(voices[i].name, file.data() + ibk_names_offset + i * ibk_name_size, ibk_name_size);
  }
  return file;
}

}  // namespace nw

namespace nw {

void put_voice(Song& song, int instrument, const FmVoice& voice) {
  for (int i = 0; i < fm_voice_size; ++i) set_voice_byte(song, instrument, i, voice.record[i]);
  set_name(song, instrument, voice.name);
}

FmVoice voice_of_instrument(const Song& song, int instrument) {
  FmVoice voice;
  for (int i = 0; i < fm_voice_size; ++i)
    voice.record[i] = song.song_header.at(static_cast<uint16_t>(instrument_record_offset(instrument) + i));
  voice.name = read_name_field(song.song_header, instrument_name_offset(instrument));
  return voice;
}

}  // namespace nw
