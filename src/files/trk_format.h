#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "song/song.h"

namespace nw {

// A track file: the 64 cells of the track marked with F7 (marked_track = pattern * 256 + track).
//   0 "NWSG" and 46 spaces   50 64 cells of 4 bytes, row 0 first   306 "[ZEPH-LUMA]"   (317 bytes)
inline constexpr std::string_view trk_magic = "NWSG  ";  // the first six header bytes, checked on load
inline constexpr int trk_header_size = 50;
inline constexpr int trk_cells_size = 256;
inline constexpr int trk_file_size = trk_header_size + trk_cells_size + 11;

using TrackCells = std::array<uint8_t, trk_cells_size>;  // row 0's cell first

// Offset in PatternStore of row 0 of the marked track (rows follow at a stride of tracks * 4).
uint16_t marked_track_offset(int tracks, uint16_t marked_track);
// The 64 cells of the marked track in the song's store.
ByteRange marked_track_range(const Song& song, uint16_t marked_track);

// The cells a track file holds, or nothing and the reason (wrong magic, fewer than 64 cells).
struct TrackParse {
  std::optional<TrackCells> cells;
  std::string status;
};
TrackParse parse_trk(std::span<const uint8_t> file);
// Whether the file starts as a track file does.
bool is_track_file(std::span<const uint8_t> file);
std::array<uint8_t, trk_file_size> write_trk(const TrackCells& cells);

}  // namespace nw
