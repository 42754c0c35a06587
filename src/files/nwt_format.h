#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "files/song_parse.h"

namespace nw {

// The program's own song file: a 50-byte header readable as text, then the speed, the device,
// the header region of SongHeader, the used patterns and the author tag.
//
//   0   "NWRIT "              27  hex tracks - 1         36  hex restart_position
//   6   song name, 20 bytes   30  hex pattern_count - 1  39  hex length of the file - 50 (8 digits)
//   26  " " (and before each  33  hex song_length        47  two spaces, 49 0x1A
//        hex field)                (256 as "00")
//   50  timer_divisor, low byte first   52  active_device   53  SongHeader 20..4371 (4352 bytes)
//   4405  PatternStore from 0, tracks * pattern_count * 256 bytes     end - 11  "[ZEPH-LUMA]"
inline constexpr std::string_view nwt_magic = "NWRIT ";
inline constexpr int nwt_header_size = 50;
inline constexpr int nwt_song_header_size = 4352;
inline constexpr int nwt_body_offset = nwt_header_size + 3;  // after the speed and the device
inline constexpr int nwt_tracks_field = 27, nwt_pattern_count_field = 30, nwt_length_field = 33,
                     nwt_restart_field = 36, nwt_size_field = 39;
// The most a song file can need: every pattern of a full store and the tag after them.
inline constexpr size_t nwt_max_file_size = nwt_body_offset + nwt_song_header_size + 65536 + 11;

// The song a file holds. A file that is not a good song file (wrong magic, header values the
// program cannot hold, a device other than 1 to 3) or that ends before its patterns gives no song
// and the reason.
SongParse parse_nwt(std::span<const uint8_t> file, Song& song);

// Why a song cannot be written (no song open, more tracks or patterns than a file holds, values
// out of their ranges), or nothing when it can.
std::string_view nwt_refusal(const Song& song);
// The file for a song nwt_refusal has nothing against.
std::vector<uint8_t> write_nwt(const Song& song);

}  // namespace nw
