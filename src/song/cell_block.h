#pragma once
#include <cstdint>
#include <vector>

#include "song/song.h"

namespace nw {

// A rectangle of whole cells of one pattern.
struct CellRect {
  int first_row = 0, rows = 0, first_track = 0, tracks = 0;
};

// Cells taken out of a pattern, row after row, `tracks` cells of 4 bytes a row. They hold no
// offsets, so a block goes into any pattern of any song, whatever its track count.
struct CellBlock {
  int rows = 0, tracks = 0;
  std::vector<uint8_t> cells;
  bool empty() const { return rows == 0 || tracks == 0; }
};

// The note range a transposition keeps to: C-0 to B-7, the octaves the players' frequency tables
// cover. The editors let octaves 8..15 be typed, but such a note sounds nothing defined, so it is
// not moved either (a transposition that took a note there would lose it).
inline constexpr int transpose_octaves = 8;

// The rectangle's cells as one range of the pattern store: a run of its tracks on each row.
ByteRange cell_rect_range(const Song& song, int pattern, const CellRect& rect);

CellBlock read_cells(const Song& song, int pattern, const CellRect& rect);
// The block with its first cell at (row, track), cut at row 63 and at the song's last track, as
// one change. Returns the rectangle written (no rows or tracks when nothing fits).
CellRect write_cells(Song& song, int pattern, int row, int track, const CellBlock& block);
// Every byte of the rectangle's cells to 0, as one change.
void clear_cells(Song& song, int pattern, const CellRect& rect);

// Moves every note of the rectangle by `semitones`, as one change; empty cells, instruments,
// effects and parameters stay. A note that would leave the range (or is outside it already, or
// names no semitone) stays as it is.
struct Transposition {
  int moved = 0, held = 0;
};
Transposition transpose_cells(Song& song, int pattern, const CellRect& rect, int semitones);

}  // namespace nw
