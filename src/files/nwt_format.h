#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace nw {

struct Program;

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

// Replaces the song with the file's. A file that is not a good song file (wrong magic, header
// values the program cannot hold, a device other than 1 to 3) or that ends before its patterns
// leaves the song exactly as it was; status_message says why. True when the song was loaded.
bool load_song(Program& program, const std::string& name);
// Writes the song; the old file is replaced only once the new one is complete.
bool save_song(Program& program, const std::string& name);

}  // namespace nw
