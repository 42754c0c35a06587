#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace nw {

struct Program;

// A track file: the 64 cells of the track marked with F7 (marked_track = pattern * 256 + track).
//   0 "NWSG" and 46 spaces   50 64 cells of 4 bytes, row 0 first   306 "[ZEPH-LUMA]"   (317 bytes)
inline constexpr std::string_view trk_magic = "NWSG  ";  // the first six header bytes, checked on load
inline constexpr int trk_header_size = 50;
inline constexpr int trk_cells_size = 256;
inline constexpr int trk_file_size = trk_header_size + trk_cells_size + 11;

// Offset in PatternStore of row 0 of the marked track (rows follow at a stride of tracks * 4).
uint16_t marked_track_offset(int tracks, uint16_t marked_track);

// Replaces the marked track's 64 cells with the file's; a file with the wrong magic or fewer than
// 64 cells changes nothing. True when the track was loaded.
bool load_track(Program& program, const std::string& name);
// Writes the marked track; the old file is replaced only once the new one is complete.
bool save_track(Program& program, const std::string& name);

}  // namespace nw
