#include "files/adlib_voices.h"

#include <array>
#include <cstring>
#include <optional>

#include "files/byte_order.h"
#include "files/file_texts.h"

namespace nw {
namespace {

// One operator's fields in the file's order, and the largest value each register field takes.
enum Field { ksl, mult, fb, ar, sl, eg, dr, rr, tl, am, vib, ksr, fm, field_count };
using Fields = std::array<unsigned, field_count>;
constexpr Fields field_max = {3, 15, 7, 15, 15, 1, 15, 15, 63, 1, 1, 1, 1};
constexpr unsigned wave_max = 3;  // the OPL2's four waves

std::optional<OperatorRegisters> operator_registers(const Fields& f, unsigned wave) {
  for (int i = 0; i < field_count; ++i)
    if (f[i] > field_max[i]) return std::nullopt;
  if (wave > wave_max) return std::nullopt;
  OperatorRegisters r;
  r.r20 = static_cast<uint8_t>(f[am] << 7 | f[vib] << 6 | f[eg] << 5 | f[ksr] << 4 | f[mult]);
  r.r40 = static_cast<uint8_t>(f[ksl] << 6 | f[tl]);
  r.r60 = static_cast<uint8_t>(f[ar] << 4 | f[dr]);
  r.r80 = static_cast<uint8_t>(f[sl] << 4 | f[rr]);
  r.rE0 = static_cast<uint8_t>(wave);
  return r;
}

// The voice of two operators' fields, or nothing when a field holds more than its register can.
// The channel's feedback and connection are the modulator's: FM set means the modulator drives the
// carrier, which is connection 0.
template <typename Read>
std::optional<FmVoice> adlib_voice(Read field, unsigned modulator_wave, unsigned carrier_wave, std::string name) {
  Fields mod{}, car{};
  for (int i = 0; i < field_count; ++i) {
    mod[i] = field(i);
    car[i] = field(field_count + i);
  }
  const auto m = operator_registers(mod, modulator_wave), c = operator_registers(car, carrier_wave);
  if (!m || !c) return std::nullopt;
  return make_fm_voice(*m, *c, static_cast<uint8_t>(mod[fb] << 1 | (mod[fm] ^ 1)), std::move(name));
}

// Why a region of the file cannot be read: it starts past the end, or runs past it.
std::string_view region_problem(size_t file_size, uint64_t start, uint64_t length) {
  if (start > file_size) return bank_offsets_outside;
  if (start + length > file_size) return file_too_short;
  return {};
}

}  // namespace

bool is_adlib_bnk(std::span<const uint8_t> file) {
  return file.size() >= 8 && std::memcmp(file.data() + 2, "ADLIB-", 6) == 0;
}

VoiceSet parse_adlib_bnk(std::span<const uint8_t> file) {
  if (file.size() < bnk_header_size) return voice_refusal(file_too_short);
  const uint64_t total = le16(file.data() + 10), names = le32(file.data() + 12), data = le32(file.data() + 16);
  if (auto problem = region_problem(file.size(), names, total * bnk_name_size); !problem.empty()) return voice_refusal(problem);
  VoiceSet set;
  set.format = VoiceFormat::adlib_bnk;
  for (uint64_t i = 0; i < total; ++i) {
    const uint8_t* record = file.data() + names + i * bnk_name_size;
    if (record[2] == 0) continue;  // a slot the bank keeps free
    const uint64_t at = data + uint64_t{le16(record)} * bnk_voice_size;
    if (auto problem = region_problem(file.size(), at, bnk_voice_size); !problem.empty()) return voice_refusal(problem);
    const uint8_t* voice = file.data() + at;
    auto read = adlib_voice([&](int f) { return unsigned{voice[2 + f]}; }, voice[28], voice[29],
                            name_from_field(std::span(record + 3, 9)));
    if (!read) return voice_refusal(voice_values_out_of_range);
    set.voices.push_back(std::move(*read));
  }
  if (set.voices.empty()) return voice_refusal(bank_holds_no_voice);
  return set;
}

bool is_adlib_ins(std::span<const uint8_t> file) {
  return file.size() == ins_short_size || file.size() == ins_file_size;
}

VoiceSet parse_adlib_ins(std::span<const uint8_t> file) {
  if (!is_adlib_ins(file)) return voice_refusal(not_an_instrument_file);
  const bool has_waves = file.size() == ins_file_size;
  auto read = adlib_voice([&](int f) { return unsigned{le16(file.data() + 2 + 2 * f)}; },
                          has_waves ? le16(file.data() + 54) : 0u, has_waves ? le16(file.data() + 56) : 0u, "");
  if (!read) return voice_refusal(voice_values_out_of_range);
  VoiceSet set;
  set.format = VoiceFormat::adlib_ins;
  set.voices.push_back(std::move(*read));
  return set;
}

}  // namespace nw
