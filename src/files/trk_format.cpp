/*
 * Reads and writes track files, which hold one track's 64 cells between a text header and a
 * trailing tag, and locates the marked track's cells in a song. parse_trk checks the magic before
 * the size, and it needs only the header and the cells, not the tag.
 */
#include "files/trk_format.h"

#include <algorithm>
#include <cstring>

#include "files/file_texts.h"
#include "song/song_layout.h"

namespace nw {

uint16_t marked_track_offset(int tracks, uint16_t marked_track) {
  // The high byte is the pattern and the low byte the track: 0x0203 is track 3 of pattern 2, read
  // from row 0.
  const int pattern = marked_track >> 8, track = marked_track & 0xFF;
  return cell_offset(tracks, pattern, 0, track);
}

ByteRange marked_track_range(const Song& song, uint16_t marked_track) {
  return ByteRange{marked_track_offset(song.tracks, marked_track), cell_size, rows_per_pattern,
                   song.tracks * cell_size};
}

TrackParse parse_trk(std::span<const uint8_t> file) {
  TrackParse result;
  if (!is_track_file(file)) {
    result.status = not_a_good_format;
    return result;
  }
  // A file with the right magic but fewer than 306 bytes is refused; the 11-byte tag may be
  // missing.
  if (file.size() < trk_header_size + trk_cells_size) {
    result.status = file_too_short;
    return result;
  }
  TrackCells& cells = result.cells.emplace();
  std::copy_n(file.begin() + trk_header_size, trk_cells_size, cells.begin());
  return result;
}

std::array<uint8_t, trk_file_size> write_trk(const TrackCells& cells) {
  std::array<uint8_t, trk_file_size> file;
  // Spaces go in first, then NWSG over the first four, so the first six bytes read as trk_magic
  // and parse_trk accepts the file.
  std::fill(file.begin(), file.begin() + trk_header_size, ' ');
  std::copy_n("NWSG", 4, file.begin());
  std::copy(cells.begin(), cells.end(), file.begin() + trk_header_size);
  std::copy(author_tag.begin(), author_tag.end(), file.begin() + trk_header_size + trk_cells_size);
  return file;
}

bool is_track_file(std::span<const uint8_t> file) {
  return file.size() >= trk_magic.size() && std::memcmp(file.data(), trk_magic.data(), trk_magic.size()) == 0;
}

}  // namespace nw
