#include "editors/pattern_editor.h"

#include "editors/note_preview.h"
#include "editors/pattern_editor_grid.h"
#include "editors/pattern_editor_keys.h"
#include "editors/piano_keys.h"
#include "platform/keyboard.h"
#include "program/program.h"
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
    case key::up:
      if (c.cursor_row > 0) {
        --c.cursor_row;
        scroll_grid_up(program, c);
      }
      return true;
    case key::down:
      if (c.cursor_row < last_row) {
        ++c.cursor_row;
        scroll_grid_down(program, c);
      }
      return true;
    case key::f1: step_octave(program, -1); return true;
    case key::f2: step_octave(program, +1); return true;
    case key::f3: step_instrument(program, -1); return true;
    case key::f4: step_instrument(program, +1); return true;
    case key::f7: mark_track(program, c); return true;
    case key::f8: copy_marked_track(program, c); return true;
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
  if (apply_extended_key(program, c, key)) return true;
  if (key == " " && is_note_field(c)) clear_note(program, c);
  if (const int d = hex_value(key); d >= 0 && !is_note_field(c)) enter_digit(program, c, d);
  // On the note, any character is tried as a piano key (a space too, which is none of them) and
  // the cursor row is redrawn whatever it was.
  if (key.size() == 1 && is_note_field(c)) {
    if (const int semitone = piano_semitone(key); semitone != 0) enter_note(program, c, semitone);
    redraw_cursor_row(program, c);
  }
  return true;
}

void edit_pattern(Program& program) {
  if (!can_edit_pattern(program)) return;
  PatternCursor cursor;
  redraw_grid(program, cursor);
  for (;;) {
    draw_cursor_marks(program, cursor, pattern_grid::cursor_mark);
    const std::string key = upper_key(wait_for_key(program));
    draw_cursor_marks(program, cursor, pattern_grid::no_cursor_mark);
    if (!apply_pattern_key(program, cursor, key)) return;
  }
}

}  // namespace nw
