/*
 * Reads, writes, clears and transposes rectangles of pattern cells. Each operation turns its
 * rectangle into one ByteRange of the pattern store through cell_rect_range, then hands it to
 * read_range, write_range or fill_range. write_cells and transpose_cells first build the complete
 * bytes for the range, then write them in a single call.
 */
#include "song/cell_block.h"

#include <algorithm>

#include "song/song_layout.h"

namespace nw {
namespace {

constexpr int semitones_per_octave = 12;

// The note moved by `semitones`, or -1 when it would leave C-0..B-7 or is no note of that range.
int transposed(uint8_t note, int semitones) {
  // A note byte holds its octave in the high nibble and its semitone 1..12 in the low one.
  const int octave = note >> 4, semitone = note & 15;
  if (semitone < 1 || semitone > semitones_per_octave || octave >= transpose_octaves) return -1;
  // Example: 0x3C moved up by 1 gives n = 3 * 12 + 11 + 1 = 48, which returns 4 * 16 + 0 + 1 =
  // 0x41, semitone 1 of the next octave.
  const int n = octave * semitones_per_octave + semitone - 1 + semitones;
  if (n < 0 || n >= transpose_octaves * semitones_per_octave) return -1;
  return n / semitones_per_octave * 16 + n % semitones_per_octave + 1;
}

}  // namespace

ByteRange cell_rect_range(const Song& song, int pattern, const CellRect& rect) {
  // Starts at the rectangle's first cell: a run of rect.tracks cells on each of rect.rows rows,
  // one whole pattern row (song.tracks cells) apart.
  return ByteRange{cell_offset(song.tracks, pattern, rect.first_row, rect.first_track), rect.tracks * cell_size,
                   rect.rows, song.tracks * cell_size};
}

CellBlock read_cells(const Song& song, int pattern, const CellRect& rect) {
  return CellBlock{rect.rows, rect.tracks,
                   read_range(song, SongStore::pattern_store, cell_rect_range(song, pattern, rect))};
}

CellRect write_cells(Song& song, int pattern, int row, int track, const CellBlock& block) {
  // Example: a 10-row block placed at row 60 keeps 64 - 60 = 4 rows.
  const CellRect rect{row, std::clamp(block.rows, 0, rows_per_pattern - row), track,
                      std::clamp(block.tracks, 0, song.tracks - track)};
  if (rect.rows == 0 || rect.tracks == 0) return rect;
  // The block's rows, each cut to the tracks that fit.
  std::vector<uint8_t> packed;
  packed.reserve(static_cast<size_t>(rect.rows * rect.tracks * cell_size));
  for (int r = 0; r < rect.rows; ++r) {
    // The source row stride is the block's own track count, so cutting tracks drops the right end
    // of each row.
    const auto from = block.cells.begin() + r * block.tracks * cell_size;
    packed.insert(packed.end(), from, from + rect.tracks * cell_size);
  }
  write_range(song, SongStore::pattern_store, cell_rect_range(song, pattern, rect), packed);
  return rect;
}

void clear_cells(Song& song, int pattern, const CellRect& rect) {
  fill_range(song, SongStore::pattern_store, cell_rect_range(song, pattern, rect), 0);
}

Transposition transpose_cells(Song& song, int pattern, const CellRect& rect, int semitones) {
  const ByteRange range = cell_rect_range(song, pattern, rect);
  std::vector<uint8_t> cells = read_range(song, SongStore::pattern_store, range);
  Transposition result;
  for (size_t i = 0; i < cells.size(); i += cell_size) {
    // A zero note byte is an empty cell and counts as neither moved nor held.
    if (cells[i] == 0) continue;
    const int note = transposed(cells[i], semitones);
    if (note < 0) {
      ++result.held;
    } else {
      cells[i] = static_cast<uint8_t>(note);
      ++result.moved;
    }
  }
  write_range(song, SongStore::pattern_store, range, cells);
  return result;
}

}  // namespace nw
