#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "song/buffer.h"

namespace nw {

// The song lives in two 64 KB stores whose layout is the contract between editors, loaders,
// savers and the player:
//
//   PatternStore                                   SongHeader
//   +--------------------------------------+       +-------+------------------------------+
//   | pattern 0 | pattern 1 | ... | p      |       | 0     | song name, 20 bytes, 0-padded |
//   +--------------------------------------+       | 20    | order list, 256 bytes         |
//   pattern p at p * tracks * 256                  | 276   | reserved, 20 bytes            |
//     row r at  + r * tracks * 4                   | 296   | InstrumentRecord 1..64,       |
//     track t at + t * 4                           |       |   record k at 232 + 64 k      |
//   cell = note, instrument, effect, parameter     | 4392  | not part of the song          |
//                                                  +-------+------------------------------+
//
//   InstrumentRecord (64 bytes): 0 voice type (2 = FM voice), 1..6 modulator 0x20 0x40 0x60
//   0x80 0xC0 0xE0, 7..12 carrier (byte 11 a second 0xC0 copy never sent), 13..43 reserved,
//   44..63 instrument name.

inline constexpr uint16_t song_name_offset = 0;
inline constexpr uint16_t name_length = 20;
inline constexpr uint16_t order_list_offset = 20;
inline constexpr uint16_t order_list_length = 256;
inline constexpr uint16_t reserved_header_offset = 276;
inline constexpr uint16_t instrument_record_size = 64;
inline constexpr uint16_t instrument_count = 64;
inline constexpr uint16_t instrument_name_offset_in_record = 44;
inline constexpr uint16_t song_header_end = 4392;
inline constexpr uint16_t cell_size = 4;
inline constexpr int rows_per_pattern = 64;
// A song has 18 tracks at most, one for each channel of the SB Pro's two FM chips.
inline constexpr int max_tracks = 18;

inline constexpr uint16_t instrument_record_offset(int k) { return static_cast<uint16_t>(232 + 64 * k); }
inline constexpr uint16_t instrument_name_offset(int k) { return static_cast<uint16_t>(276 + 64 * k); }

static_assert(instrument_record_offset(1) == 296);
static_assert(instrument_record_offset(64) + instrument_record_size == song_header_end);
static_assert(instrument_name_offset(1) == instrument_record_offset(1) + instrument_name_offset_in_record);
static_assert(order_list_offset + order_list_length == reserved_header_offset);
static_assert(reserved_header_offset + 20 == instrument_record_offset(1));

// Byte offsets inside a cell.
enum CellByte : uint16_t { cell_note = 0, cell_instrument = 1, cell_effect = 2, cell_parameter = 3 };

// Bytes inside an InstrumentRecord (the fm_voice is bytes 0..12).
enum InstrumentByte : uint16_t { voice_type_byte = 0 };
inline constexpr uint8_t fm_voice_type = 2;
inline constexpr int fm_voice_size = 13;

// Offset of the cell of pattern p, row r, track t for a song of `tracks` tracks (16-bit wrap).
inline constexpr uint16_t cell_offset(int tracks, int pattern, int row, int track) {
  return static_cast<uint16_t>(pattern * tracks * 256 + row * tracks * 4 + track * 4);
}
inline constexpr uint16_t pattern_offset(int tracks, int pattern) { return cell_offset(tracks, pattern, 0, 0); }
inline constexpr int pattern_size(int tracks) { return tracks * 256; }

static_assert(cell_offset(4, 63, 63, 3) == 65532);

// The number of patterns that fit in PatternStore for a track count (0 tracks: none).
inline constexpr int max_patterns_for(int tracks) { return tracks > 0 ? 65536 / (tracks * 256) : 0; }
static_assert(max_patterns_for(3) == 85 && max_patterns_for(18) == 14);

uint8_t order_entry(const Buffer& song_header, int position);

// A 20-byte name field read as the program shows it: every zero byte skipped, not taken as an end.
std::string read_name_field(const Buffer& buffer, uint16_t offset);
std::string read_name_bytes(std::span<const uint8_t> field);

}  // namespace nw
