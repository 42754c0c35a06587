#pragma once

#include "editors/pattern_editor.h"

namespace nw {

// What the pattern editor's keys do, each with its own redraw.

// Left and Right: character by character, then track by track, the view following past column 7.
void move_left(Program& program, PatternCursor& cursor);
void move_right(Program& program, PatternCursor& cursor);
// Up and Down: one row, the grid scrolling under the fixed cursor line; nothing past row 0 or 63.
void move_up(Program& program, PatternCursor& cursor);
void move_down(Program& program, PatternCursor& cursor);
// After a note or a digit: down by the session's edit step (0 stays put), stopping at row 63.
void advance_by_edit_step(Program& program, PatternCursor& cursor);
// Shift+F1 / Shift+F2 step the edit step within 0..16, shown on the STATUS line.
void step_edit_step(Program& program, int step);

// F1 / F2 step current_octave within 0..15; F3 / F4 step current_instrument within 0..63.
void step_octave(Program& program, int step);
void step_instrument(Program& program, int step);

// F7 remembers the track under the cursor; F8 copies the remembered track's 64 cells onto it.
void mark_track(Program& program, const PatternCursor& cursor);
void copy_marked_track(Program& program, const PatternCursor& cursor);

// F9 mutes or unmutes the cursor's track; F10 leaves only it heard, or pressed again every track.
// The mutes are the session's: the play screens keep those tracks silent. The STATUS line says
// what changed.
void mute_track(Program& program, const PatternCursor& cursor);
void solo_track(Program& program, const PatternCursor& cursor);

// Insert and Delete shift the rest of the current track down or up by one cell.
void insert_cell(Program& program, const PatternCursor& cursor);
void delete_cell(Program& program, const PatternCursor& cursor);

// Space on the note: the note goes, instrument, effect and parameter stay.
void clear_note(Program& program, const PatternCursor& cursor);
// A hexadecimal digit 0..15 typed on field 2..7.
void enter_digit(Program& program, const PatternCursor& cursor, int digit);
// A piano key's semitone 1..12 typed on field 0 or 1: stored in current_octave with
// current_instrument, and heard at once. The caller redraws the cursor row.
void enter_note(Program& program, const PatternCursor& cursor, int semitone);

}  // namespace nw
