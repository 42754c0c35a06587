#pragma once
// Small instrument files built byte by byte from each format's layout (not by the program's
// writers, so a reader and a writer cannot agree on a mistake): the tests read them, and the seed
// maker gives them to the voice fuzzer. Each holds the sample voice below, with register values
// that differ in every field so a swapped byte or field shows.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw::voice_fixtures {

using Bytes = std::vector<uint8_t>;

// The sample voice as an instrument record holds it: modulator 0x20 0x40 0x60 0x80, 0xC0, 0xE0,
// carrier 0x20 0x40 0x60 0x80, the 0xC0 copy, 0xE0.
inline constexpr std::array<uint8_t, 13> sample_record = {2,    0x21, 0x8F, 0xF2, 0x53, 0x0B, 0x01,
                                                          0xF1, 0x45, 0xA4, 0x36, 0x0B, 0x02};
// The same voice as SBI and IBK keep it.
inline constexpr std::array<uint8_t, 11> sample_sbi_registers = {0x21, 0xF1, 0x8F, 0x45, 0xF2, 0xA4,
                                                                 0x53, 0x36, 0x01, 0x02, 0x0B};
// As AdLib fields, KSL MULT FB AR SL EG DR RR TL AM VIB KSR FM for the modulator, then the carrier:
// feedback 5, connection 1 (so FM 0).
inline constexpr std::array<uint8_t, 26> sample_adlib_fields = {2, 1, 5, 15, 5, 1, 2, 3, 15, 0, 0, 0, 0,
                                                                1, 1, 0, 10, 3, 1, 4, 6, 5, 1, 1, 1, 0};
inline constexpr uint8_t sample_modulator_wave = 1, sample_carrier_wave = 2;

inline void put(Bytes& file, size_t at, std::string_view text) {
  if (file.size() < at + text.size()) file.resize(at + text.size());
  std::copy(text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}
inline void put16(Bytes& file, size_t at, unsigned value) {
  file.at(at) = static_cast<uint8_t>(value);
  file.at(at + 1) = static_cast<uint8_t>(value >> 8);
}
inline void put32(Bytes& file, size_t at, uint32_t value) {
  put16(file, at, value & 0xFFFF);
  put16(file, at + 2, value >> 16);
}

// "SBI" 1A, name, the 11 bytes, padding to 52.
inline Bytes sbi_file(std::string_view name, std::string_view tag = "SBI\x1A") {
  Bytes file(52, 0);
  put(file, 0, tag);
  put(file, 4, name);
  std::copy(sample_sbi_registers.begin(), sample_sbi_registers.end(), file.begin() + 36);
  return file;
}

// 128 records with the sample voice in slot `slot` only, and its name.
inline Bytes ibk_file(int slot, std::string_view name) {
  Bytes file(4 + 128 * 16 + 128 * 9, 0);
  put(file, 0, "IBK\x1A");
  std::copy(sample_sbi_registers.begin(), sample_sbi_registers.end(), file.begin() + 4 + slot * 16);
  put(file, 4 + 128 * 16 + slot * 9, name);
  return file;
}

// An AdLib bank: the header, then the names (each with its voice index and used flag), then the
// voices. Every voice is the sample one.
struct BnkName {
  std::string name;
  int voice_index;
  bool used;
};
inline Bytes bnk_file(const std::vector<BnkName>& names, int voice_records) {
  const uint32_t names_offset = 28, data_offset = 28 + 12 * static_cast<uint32_t>(names.size());
  Bytes file(data_offset + 30 * voice_records, 0);
  file[0] = 1;
  put(file, 2, "ADLIB-");
  int used = 0;
  for (const BnkName& n : names) used += n.used;
  put16(file, 8, used);
  put16(file, 10, static_cast<unsigned>(names.size()));
  put32(file, 12, names_offset);
  put32(file, 16, data_offset);
  for (size_t i = 0; i < names.size(); ++i) {
    put16(file, names_offset + 12 * i, names[i].voice_index);
    file[names_offset + 12 * i + 2] = names[i].used;
    put(file, names_offset + 12 * i + 3, names[i].name);
  }
  for (int v = 0; v < voice_records; ++v) {
    const size_t at = data_offset + 30 * v;
    std::copy(sample_adlib_fields.begin(), sample_adlib_fields.end(), file.begin() + at + 2);
    file[at + 28] = sample_modulator_wave;
    file[at + 29] = sample_carrier_wave;
  }
  return file;
}

// An AdLib INS: 80 bytes, or 54 without the wave selects.
inline Bytes ins_file(size_t size = 80) {
  Bytes file(size, 0);
  for (int f = 0; f < 26; ++f) put16(file, 2 + 2 * f, sample_adlib_fields[f]);
  if (size >= 58) {
    put16(file, 54, sample_modulator_wave);
    put16(file, 56, sample_carrier_wave);
  }
  return file;
}

// DMX OP2: 175 records, the sample voice as the first voice of record `slot` (its second voice is
// silence, which must not be read instead), and its name.
inline Bytes op2_file(int slot, std::string_view name) {
  Bytes file(8 + 175 * 36 + 175 * 32, 0);
  put(file, 0, "#OPL_II#");
  const size_t voice = 8 + 36 * slot + 4;
  const uint8_t first[16] = {0x21, 0xF2, 0x53, 0x01, 0x80, 0x0F, 0x0B, 0xF1, 0xA4, 0x36, 0x02, 0x40, 0x05, 0, 0, 0};
  std::copy(std::begin(first), std::end(first), file.begin() + static_cast<std::ptrdiff_t>(voice));
  put16(file, 8 + 36 * slot, 4);  // flag: double voice
  file[voice + 16 + 5] = 0x3F;     // the second voice's levels, all silent
  file[voice + 16 + 12] = 0x3F;
  put(file, 8 + 175 * 36 + 32 * slot, name);
  return file;
}

// OPLI: magic, version, drum flag, the instrument (carrier before modulator), delays from version 3.
inline Bytes opli_file(unsigned version, std::string_view name) {
  Bytes file(14 + 62 + (version >= 3 ? 4 : 0), 0);
  put(file, 0, std::string_view("WOPL3-INST\0", 11));
  put16(file, 11, version);
  put(file, 14, name);
  file[14 + 40] = 0x0B;
  file[14 + 41] = 0x3E;  // the second voice's 0xC0, not the first's
  const uint8_t operators[10] = {0xF1, 0x45, 0xA4, 0x36, 0x02, 0x21, 0x8F, 0xF2, 0x53, 0x01};
  std::copy(std::begin(operators), std::end(operators), file.begin() + 14 + 42);
  return file;
}

// A WAD of the given lumps, the directory at the end.
inline Bytes wad_file(std::string_view magic, const std::vector<std::pair<std::string, Bytes>>& lumps) {
  Bytes file(12, 0);
  put(file, 0, magic);
  std::vector<std::pair<size_t, size_t>> places;
  for (const auto& [name, bytes] : lumps) {
    places.emplace_back(file.size(), bytes.size());
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  put32(file, 4, static_cast<uint32_t>(lumps.size()));
  put32(file, 8, static_cast<uint32_t>(file.size()));
  for (size_t i = 0; i < lumps.size(); ++i) {
    Bytes entry(16, 0);
    put32(entry, 0, static_cast<uint32_t>(places[i].first));
    put32(entry, 4, static_cast<uint32_t>(places[i].second));
    put(entry, 8, lumps[i].first);
    file.insert(file.end(), entry.begin(), entry.end());
  }
  return file;
}

}  // namespace nw::voice_fixtures
