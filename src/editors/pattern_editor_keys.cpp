#include "editors/pattern_editor_keys.h"

#include <algorithm>
#include <vector>

#include "editors/note_preview.h"
#include "editors/pattern_editor_grid.h"
#include "playback/sound_ops.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr int last_field = 7, last_column = pattern_grid::columns - 1;
constexpr int max_octave = 15, max_typed_instrument = 63;
constexpr int last_row = rows_per_pattern - 1;

uint16_t cell_byte_offset(const Program& program, const PatternCursor& cursor, CellByte byte) {
  return static_cast<uint16_t>(cell_under_cursor(program, cursor) + byte);
}
uint8_t cell_byte(const Program& program, const PatternCursor& cursor, CellByte byte) {
  return program.pattern_store().at(cell_byte_offset(program, cursor, byte));
}
void set_cell_byte(Program& program, const PatternCursor& cursor, CellByte byte, uint8_t value) {
  set_store_byte(program.song, SongStore::pattern_store, cell_byte_offset(program, cursor, byte), value);
}

// An FM-voice instrument has its voice loaded with the preview; any other keeps channel 0's voice.
bool instrument_is_fm_voice(Program& program, int instrument) {
  return instrument >= 1 &&
         program.song_header().at(static_cast<uint16_t>(instrument_record_offset(instrument) + voice_type_byte)) ==
             fm_voice_type;
}

}  // namespace

void move_left(Program& program, PatternCursor& c) {
  if (--c.cursor_field >= 0) return;
  c.cursor_field = last_field;
  if (--c.cursor_column >= 0) return;
  if (--c.first_track < 0) {
    // Already on the first character of track 0.
    c.cursor_field = c.cursor_column = c.first_track = 0;
    return;
  }
  // The view moves one track left; the cursor lands on the last character of the new column 0.
  c.cursor_column = 0;
  c.cursor_field = last_field;
  redraw_grid(program, c);
}

void move_right(Program& program, PatternCursor& c) {
  const int tracks = program.song.tracks;
  if (++c.cursor_field <= last_field) return;
  c.cursor_field = 0;
  ++c.cursor_column;
  if (c.cursor_column > tracks - 1) {
    // Past the last track of a song of 8 tracks or fewer: stay on its last character.
    c.cursor_column = std::min(tracks - 1, last_column);
    c.cursor_field = last_field;
  }
  if (c.cursor_column <= last_column) return;
  c.cursor_column = last_column;
  if (++c.first_track + pattern_grid::columns > tracks) {
    // The view already shows the last track.
    c.first_track = tracks - pattern_grid::columns;
    c.cursor_field = last_field;
    return;
  }
  redraw_grid(program, c);
}

void move_up(Program& program, PatternCursor& c) {
  if (c.cursor_row == 0) return;
  --c.cursor_row;
  scroll_grid_up(program, c);
}

void move_down(Program& program, PatternCursor& c) {
  if (c.cursor_row == last_row) return;
  ++c.cursor_row;
  scroll_grid_down(program, c);
}

void advance_by_edit_step(Program& program, PatternCursor& c) {
  // Row by row, as the Down key goes, so the grid scrolls the same way whatever the step.
  for (int k = 0; k < program.session.edit_step; ++k) move_down(program, c);
}

void step_edit_step(Program& program, int step) {
  int& edit_step = program.session.edit_step;
  edit_step = std::clamp(edit_step + step, 0, max_edit_step);
  show_status(program, "EDIT STEP " + zero_padded(edit_step, 2));
}

void step_octave(Program& program, int step) {
  program.session.current_octave = std::clamp(program.session.current_octave + step, 0, max_octave);
  redraw_panel_field(program, PanelField::octave);
}

void step_instrument(Program& program, int step) {
  // The main screen allows 64; from here both steps come back to 63.
  program.session.current_instrument =
      std::clamp(program.session.current_instrument + step, 0, max_typed_instrument);
  redraw_panel_field(program, PanelField::instrument_and_name);
}

void mark_track(Program& program, const PatternCursor& c) {
  program.session.marked_track = static_cast<uint16_t>(program.session.current_pattern * 256 + edited_track(c));
}

void copy_marked_track(Program& program, const PatternCursor& c) {
  // Never pressed F7: marked_track is 0 and track 0 of pattern 0 is copied.
  const int pattern = program.session.marked_track >> 8, track = program.session.marked_track & 255;
  Song& song = program.song;
  const std::vector<uint8_t> cells =
      read_range(song, SongStore::pattern_store, track_rows(song, pattern, track, 0, rows_per_pattern));
  write_range(song, SongStore::pattern_store,
              track_rows(song, program.session.current_pattern, edited_track(c), 0, rows_per_pattern), cells);
  redraw_grid(program, c);
}

namespace {

std::string track_label(int track) { return "TRACK " + zero_padded(track + 1, 2); }

}  // namespace

void mute_track(Program& program, const PatternCursor& c) {
  const int track = edited_track(c);
  set_muted_tracks(program, toggle_mute(program.session.muted_tracks, track));
  show_status(program, track_label(track) + (is_muted(program.session.muted_tracks, track) ? " MUTED" : " HEARD"));
}

void solo_track(Program& program, const PatternCursor& c) {
  const int track = edited_track(c);
  set_muted_tracks(program, toggle_solo(program.session.muted_tracks, track, program.song.tracks));
  show_status(program, program.session.muted_tracks == TrackMutes{} ? "ALL TRACKS HEARD" : track_label(track) + " SOLO");
}

namespace {

// Moves `count` cells of a track of the current pattern from row `from` to row `to` (the rows may
// overlap) and empties the one cell at `emptied`, as one change of the track's rows.
void shift_track_cells(Program& program, int track, int from, int to, int count, int emptied) {
  Song& song = program.song;
  const int pattern = program.session.current_pattern;
  const ByteRange whole = track_rows(song, pattern, track, 0, rows_per_pattern);
  std::vector<uint8_t> cells = read_range(song, SongStore::pattern_store, whole);
  if (count > 0)
    std::copy_n(cells.begin() + from * cell_size, count * cell_size, cells.begin() + to * cell_size);
  std::fill_n(cells.begin() + emptied * cell_size, cell_size, 0);
  write_range(song, SongStore::pattern_store, whole, cells);
}

}  // namespace

void insert_cell(Program& program, const PatternCursor& c) {
  // Rows row..62 go one row down; row 63's cell falls off the end.
  const int row = c.cursor_row, track = edited_track(c);
  shift_track_cells(program, track, row, row + 1, last_row - row, row);
  redraw_grid(program, c);
}

void delete_cell(Program& program, const PatternCursor& c) {
  // Rows row+1..63 go one row up; the cell at the cursor is lost and row 63 comes in empty.
  const int row = c.cursor_row, track = edited_track(c);
  shift_track_cells(program, track, row + 1, row, last_row - row, last_row);
  redraw_grid(program, c);
}

void clear_note(Program& program, const PatternCursor& c) {
  set_cell_byte(program, c, cell_note, 0);
  redraw_cursor_row(program, c);
}

void enter_digit(Program& program, const PatternCursor& c, int d) {
  Session& session = program.session;
  switch (c.cursor_field) {
    case 2: {  // octave: moves a note, and always becomes the octave of the next notes
      const uint8_t note = cell_byte(program, c, cell_note);
      if ((note & 15) != 0) set_cell_byte(program, c, cell_note, static_cast<uint8_t>(d * 16 + (note & 15)));
      session.current_octave = d;
      redraw_panel_field(program, PanelField::octave);
      break;
    }
    case 3:
    case 4: {  // instrument digits: anything above 63 is held at 63
      const uint8_t instrument = cell_byte(program, c, cell_instrument);
      int i = c.cursor_field == 3 ? (instrument & 15) + d * 16 : (instrument & 240) + d;
      i = std::min(i, max_typed_instrument);
      set_cell_byte(program, c, cell_instrument, static_cast<uint8_t>(i));
      session.current_instrument = i;
      redraw_panel_field(program, PanelField::instrument_and_name);
      break;
    }
    case 5: set_cell_byte(program, c, cell_effect, static_cast<uint8_t>(d)); break;
    case 6: {
      const uint8_t parameter = cell_byte(program, c, cell_parameter);
      set_cell_byte(program, c, cell_parameter, static_cast<uint8_t>((parameter & 15) + d * 16));
      break;
    }
    case 7: {
      const uint8_t parameter = cell_byte(program, c, cell_parameter);
      set_cell_byte(program, c, cell_parameter, static_cast<uint8_t>((parameter & 240) + d));
      break;
    }
    default: return;
  }
  redraw_cursor_row(program, c);
}

void enter_note(Program& program, const PatternCursor& c, int semitone) {
  const Session& session = program.session;
  const Song& song = program.song;
  const int note = session.current_octave * 16 + semitone;
  set_cell_byte(program, c, cell_note, static_cast<uint8_t>(note));
  if (song.active_device == 1) preview_on_speaker(program, note);
  set_cell_byte(program, c, cell_instrument, static_cast<uint8_t>(session.current_instrument));
  // current_instrument keeps its value whether or not the instrument is an FM voice: resetting it
  // here without redrawing INSTRUM would leave the panel and the next notes disagreeing.
  if (song.active_device >= 2) {
    if (instrument_is_fm_voice(program, session.current_instrument)) {
      const auto voice = fm_voice_of(program.song_header(), session.current_instrument);
      preview_on_fm(program, note, voice.data());
    } else {
      preview_on_fm(program, note, nullptr);
    }
  }
}

}  // namespace nw
