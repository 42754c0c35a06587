#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/song_parse.h"

namespace nw {

// Amiga modules, 4 channels, 31 instruments, signature "M.K." (big-endian numbers):
//   0 title, 20 bytes   20 31 sample records of 30 bytes (name 22, then 8 bytes of sample values)
//   950 song length   951 restart byte   952 order table, 128 entries   1080 "M.K."
//   1084 patterns of 64 rows x 4 channels x 4 bytes, then sample data (never read)
inline constexpr std::string_view module_signature = "M.K.";
inline constexpr int module_header_size = 1084;
inline constexpr int module_signature_offset = 1080;
inline constexpr int module_pattern_size = 1024;
inline constexpr int module_max_patterns = 64;  // what a 4-track PatternStore holds

// A module cell turned into the song's own: the note from the period, the instrument as it is,
// the effect converted to one of the program's own (or dropped).
struct ModuleCell {
  uint8_t note = 0, instrument = 0, effect = 0, parameter = 0;
};
ModuleCell convert_module_cell(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

inline constexpr std::string_view not_an_amiga_module = "NOT AN AMIGA MODULE !";
inline constexpr std::string_view not_a_four_channel_module = "ERROR: NOT A 4 CHANELS 31 INSTRUMENT AMIGA MODULE!";

inline constexpr int module_instruments = 31;
// The most a module load reads: the header and the 64 patterns a 4-track store holds.
inline constexpr size_t module_max_read = module_header_size + module_max_patterns * module_pattern_size;

// Whether the bytes carry the "M.K." signature at 1080 (a shorter file reads as zeros there).
bool is_amiga_module(std::span<const uint8_t> file);
// The 20-byte name fields of the 31 sample records, as raw bytes: a module load shows each in the
// NAME field as it reads the header.
std::array<std::array<uint8_t, 20>, module_instruments> module_sample_names(std::span<const uint8_t> file);

// The module as a four-track AdLib song. A file that is no module, or that needs more patterns
// than the store holds, gives no song and the reason. A module whose pattern data is cut short
// gives the song with the missing cells empty and a warning in `status`.
SongParse parse_module(std::span<const uint8_t> file, Song& song);

// The song's notes and instruments as a module without samples (effects are not written). A song
// a module cannot hold (more than 4 tracks, 64 patterns or 128 positions) gives the reason.
FileImage write_module(const Song& song);

}  // namespace nw
