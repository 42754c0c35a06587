#pragma once
#include <cstdint>
#include <string>

#include "song/cell_block.h"

namespace nw {

struct Program;

// The block of cells the Shift keys or Ctrl+A chose. The Shift keys stretch it between the cell
// where they started (the anchor) and the cursor; Ctrl+A sets it whole and leaves no anchor.
struct PatternSelection {
  bool active = false;
  bool anchored = false;
  int anchor_row = 0, anchor_track = 0;
  CellRect cells;
};

// Where the pattern editor's cursor stands. All four are 0, and nothing is selected, each time the
// editor opens.
struct PatternCursor {
  int cursor_row = 0;     // 0..63, always shown on the grid's fixed cursor line
  int cursor_field = 0;   // character of the cell: 0, 1 note; 2 octave; 3, 4 instrument; 5 effect; 6, 7 parameter
  int cursor_column = 0;  // visible track column, 0..7 and below tracks
  int first_track = 0;    // track shown in column 0, 0..tracks - 8
  PatternSelection selection{};
};

// The track being edited, and the PatternStore offset of the cell under the cursor.
inline int edited_track(const PatternCursor& c) { return c.first_track + c.cursor_column; }
uint16_t cell_under_cursor(const Program& program, const PatternCursor& c);

// The editor needs an open song with at least one track (a failed module load can leave none).
bool can_edit_pattern(const Program& program);

// The keyboard-driven editor of the current pattern, drawn into the main screen's pattern area.
// Returns when Escape is pressed; every change is already in the song and the session.
void edit_pattern(Program& program);

// Applies one key (upper-cased key string) to the editor; false when the key was Escape, after
// the preview channel has been silenced.
bool apply_pattern_key(Program& program, PatternCursor& cursor, const std::string& key);

}  // namespace nw
