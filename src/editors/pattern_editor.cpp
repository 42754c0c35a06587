#include "editors/pattern_editor.h"

#include <algorithm>

#include "editors/note_preview.h"
#include "editors/pattern_blocks.h"
#include "editors/pattern_editor_grid.h"
#include "editors/pattern_editor_keys.h"
#include "editors/pattern_selection.h"
#include "editors/piano_keys.h"
#include "platform/keyboard.h"
#include "program/program.h"
#include "program/user_action.h"
#include "screen/input.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr int last_row = rows_per_pattern - 1;

bool is_note_field(const PatternCursor& c) { return c.cursor_field <= 1; }

// 0..15 for the characters 0-9 and A-F (the key is already upper case), else -1.
int hex_value(const std::string& key) {
  if (key.size() != 1) return -1;
  const char ch = key[0];
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The extended keys; true when the key was one of them.
bool apply_extended_key(Program& program, PatternCursor& c, const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case key::up: move_up(program, c); return true;
    case key::down: move_down(program, c); return true;
    case key::f1: step_octave(program, -1); return true;
    case key::f2: step_octave(program, +1); return true;
    case key::shift_f1: step_edit_step(program, -1); return true;
    case key::shift_f2: step_edit_step(program, +1); return true;
    case key::f3: step_instrument(program, -1); return true;
    case key::f4: step_instrument(program, +1); return true;
    case key::f7: mark_track(program, c); return true;
    case key::f8: copy_marked_track(program, c); return true;
    case key::f9: mute_track(program, c); return true;
    case key::f10: solo_track(program, c); return true;
    case key::left: move_left(program, c); return true;
    case key::right: move_right(program, c); return true;
    case key::insert: insert_cell(program, c); return true;
    case key::del: delete_cell(program, c); return true;
    default: return true;  // other extended keys mean nothing here
  }
}

// Busy polling, as the key reader does not wait; the backend makes the wait cost nothing.
std::string wait_for_key(Program& program) {
  for (;;) {
    std::string key = program.machine.keyboard.read_key();
    if (!key.empty()) return key;
  }
}

// The plain cursor keys and every key that edits a cell end the selection; the octave and
// instrument keys and F7 keep it.
bool ends_selection(const std::string& key) {
  if (key.size() == 1) return true;
  for (const unsigned char scan : {key::up, key::down, key::left, key::right, key::insert, key::del, key::f8})
    if (key::is_extended(key, scan)) return true;
  return false;
}

// What an undo of the key's change is called.
std::string key_label(const PatternCursor& c, const std::string& key) {
  if (key::is_extended(key, key::insert)) return "INSERT";
  if (key::is_extended(key, key::del)) return "DELETE";
  if (key::is_extended(key, key::f8)) return "COPY TRACK";
  if (is_note_field(c)) return key == " " ? "CLEAR NOTE" : "NOTE";
  static constexpr const char* fields[] = {"NOTE", "NOTE", "OCTAVE", "INSTRUMENT", "INSTRUMENT", "EFFECT", "PARAMETER",
                                           "PARAMETER"};
  return fields[c.cursor_field & 7];
}

// Undo or redo from the editor: the view goes to the cell the step changed, and the panel and the
// STATUS line show what happened.
void undo_here(Program& program, PatternCursor& c, bool redo) {
  const EditStep* step = undo_step(program, redo);
  if (step != nullptr && step->place.kind == EditPlace::Kind::cell) {
    const int tracks = program.song.tracks;
    program.session.current_pattern = step->place.pattern;
    c.cursor_row = std::clamp(step->place.row, 0, last_row);
    const int track = std::clamp(step->place.track, 0, std::max(tracks - 1, 0));
    if (track < c.first_track || track >= c.first_track + pattern_grid::columns)
      c.first_track = std::clamp(track, 0, std::max(tracks - pattern_grid::columns, 0));
    c.cursor_column = track - c.first_track;
  }
  redraw_grid(program, c);
  redraw_panel_field(program, PanelField::all);
  redraw_panel_field(program, PanelField::status_line);
}

}  // namespace

uint16_t cell_under_cursor(const Program& program, const PatternCursor& c) {
  return cell_offset(program.song.tracks, program.session.current_pattern, c.cursor_row, edited_track(c));
}

bool can_edit_pattern(const Program& program) { return song_open(program.song) && program.song.tracks > 0; }

bool apply_pattern_key(Program& program, PatternCursor& c, const std::string& key) {
  if (key.size() == 1 && key[0] == key::escape) {
    // The last preview note sounds until here, whichever device the song is for.
    silence_fm_preview(program);
    return false;
  }
  if (is_undo_key(key)) {
    c.selection = {};
    undo_here(program, c, is_redo_key(key));
    return true;
  }
  if (apply_selection_key(program, c, key) || apply_block_key(program, c, key)) return true;
  if (ends_selection(key)) c.selection = {};
  // Whatever the key changes in the song is one step, at the cell under the cursor.
  const EditPlace place{EditPlace::Kind::cell, program.session.current_pattern, c.cursor_row, edited_track(c), 0};
  UserAction action(program, key_label(c, key), place);
  if (apply_extended_key(program, c, key)) return true;
  if (key == " " && is_note_field(c)) clear_note(program, c);
  if (const int d = hex_value(key); d >= 0 && !is_note_field(c)) {
    enter_digit(program, c, d);
    advance_by_edit_step(program, c);
  }
  // On the note, any character is tried as a piano key (a space too, which is none of them) and
  // the cursor row is redrawn whatever it was.
  if (key.size() == 1 && is_note_field(c)) {
    const int semitone = piano_semitone(key);
    if (semitone != 0) enter_note(program, c, semitone);
    redraw_cursor_row(program, c);
    if (semitone != 0) advance_by_edit_step(program, c);
  }
  return true;
}

void edit_pattern(Program& program) {
  if (!can_edit_pattern(program)) return;
  PatternCursor cursor;
  redraw_grid(program, cursor);
  for (;;) {
    // The marks and the selection are shown while a key is awaited and taken away, at the same
    // view, before it acts: the key may scroll or redraw the grid and change the selection.
    draw_cursor_marks(program, cursor, pattern_grid::cursor_mark);
    toggle_selection_highlight(program, cursor);
    const std::string key = upper_key(wait_for_key(program));
    toggle_selection_highlight(program, cursor);
    draw_cursor_marks(program, cursor, pattern_grid::no_cursor_mark);
    if (!apply_pattern_key(program, cursor, key)) return;
  }
}

}  // namespace nw
