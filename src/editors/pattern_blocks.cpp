/*
 * Carries out the pattern editor's block keys: copy, cut, paste and transposition of a rectangle
 * of cells. Each handler takes its rectangle from chosen_cells, changes the song inside a
 * UserAction scope so the change is one undo step under that label, then redraws the grid and
 * reports the size on the STATUS line. apply_block_key sends plain one-byte keys and two-byte
 * extended keys to them.
 */
#include "editors/pattern_blocks.h"

#include "editors/pattern_editor_grid.h"
#include "editors/pattern_selection.h"
#include "platform/keyboard.h"
#include "program/program.h"
#include "program/user_action.h"

namespace nw {
namespace {

// Plural only when n is not 1: "1 ROW", "0 ROWS", "16 ROWS".
std::string counted(int n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "S");
}
// "16 ROWS X 2 TRACKS"
std::string size_text(int rows, int tracks) { return counted(rows, "ROW") + " X " + counted(tracks, "TRACK"); }

// Undo brings the view back to the block's first cell.
EditPlace block_place(const Program& program, const CellRect& r) {
  return EditPlace{EditPlace::Kind::cell, program.session.current_pattern, r.first_row, r.first_track, 0};
}

void copy_cells(Program& program, const PatternCursor& c) {
  const CellRect r = chosen_cells(c);
  program.clipboard = read_cells(program.song, program.session.current_pattern, r);
  show_status(program, "COPIED " + size_text(r.rows, r.tracks));
}

void cut_cells(Program& program, PatternCursor& c) {
  const CellRect r = chosen_cells(c);
  const int pattern = program.session.current_pattern;
  // The clipboard is read before the clear, so it keeps the cells as they were.
  program.clipboard = read_cells(program.song, pattern, r);
  {
    // The inner braces end the undo step before the redraw and status message.
    UserAction action(program, "CUT", block_place(program, r));
    clear_cells(program.song, pattern, r);
  }
  c.selection = {};
  redraw_grid(program, c);
  show_status(program, "CUT " + size_text(r.rows, r.tracks));
}

void paste_cells(Program& program, PatternCursor& c) {
  const CellBlock& block = program.clipboard;
  if (block.empty()) {
    show_status(program, "NOTHING TO PASTE");
    return;
  }
  // A 1 x 1 rect at the cursor: only its corner is used, for the undo place and the write.
  const CellRect at{c.cursor_row, 1, edited_track(c), 1};
  CellRect written;
  {
    UserAction action(program, "PASTE", block_place(program, at));
    written = write_cells(program.song, program.session.current_pattern, at.first_row, at.first_track, block);
  }
  c.selection = {};
  redraw_grid(program, c);
  // For example, a 16-row block pasted at row 56 writes rows 56..63, so 8 rows and ", CUT TO FIT".
  const bool cut = written.rows < block.rows || written.tracks < block.tracks;
  show_status(program, "PASTED " + size_text(written.rows, written.tracks) + (cut ? ", CUT TO FIT" : ""));
}

void transpose(Program& program, const PatternCursor& c, int semitones) {
  const CellRect r = chosen_cells(c);
  Transposition t;
  {
    UserAction action(program, semitones > 0 ? "TRANSPOSE UP" : "TRANSPOSE DOWN", block_place(program, r));
    t = transpose_cells(program.song, program.session.current_pattern, r, semitones);
  }
  redraw_grid(program, c);
  std::string text = "TRANSPOSED " + counted(t.moved, "NOTE");
  // The kept count is added only when some notes were not moved.
  if (t.held > 0) text += ", " + std::to_string(t.held) + " OUT OF RANGE KEPT";
  show_status(program, text);
}

}  // namespace

bool apply_block_key(Program& program, PatternCursor& c, const std::string& key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case key::copy: copy_cells(program, c); return true;
      case key::cut: cut_cells(program, c); return true;
      case key::paste: paste_cells(program, c); return true;
      default: return false;
    }
  }
  // An extended key is a zero byte followed by its scan code; any other string is not a block key.
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case key::ctrl_up: transpose(program, c, 1); return true;
    case key::ctrl_down: transpose(program, c, -1); return true;
    case key::ctrl_page_up: transpose(program, c, 12); return true;
    case key::ctrl_page_down: transpose(program, c, -12); return true;
    default: return false;
  }
}

}  // namespace nw
