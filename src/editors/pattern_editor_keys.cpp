#include "editors/pattern_editor_keys.h"

#include <algorithm>

#include "editors/note_preview.h"
#include "editors/pattern_editor_grid.h"
#include "playback/sound_ops.h"
#include "screen/primitives.h"
#include "shell/panel.h"
#include "shell/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr int last_field = 7, last_column = pattern_grid::columns - 1;
constexpr int max_octave = 15, max_typed_instrument = 63;
constexpr int last_row = rows_per_pattern - 1;

uint8_t& cell_byte(Program& program, const PatternCursor& cursor, CellByte byte) {
  return program.pattern_store().at(static_cast<uint16_t>(cell_under_cursor(program, cursor) + byte));
}

// Top of the current track in the current pattern, and the distance from one row to the next.
uint16_t track_top(const Program& program, int pattern, int track) {
  return cell_offset(program.song.tracks, pattern, 0, track);
}
int row_stride(const Program& program) { return program.song.tracks * cell_size; }

void clear_cell(Program& program, int row, int track) {
  const uint16_t offset = cell_offset(program.song.tracks, program.song.current_pattern, row, track);
  fill_block(program.pattern_store().bytes.data(), offset, 0, 1, cell_size);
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

void step_octave(Program& program, int step) {
  program.song.current_octave = std::clamp(program.song.current_octave + step, 0, max_octave);
  redraw_octave(program);
}

void step_instrument(Program& program, int step) {
  // The main screen allows 64; from here both steps come back to 63.
  program.song.current_instrument = std::clamp(program.song.current_instrument + step, 0, max_typed_instrument);
  redraw_instrument_and_name(program);
}

void mark_track(Program& program, const PatternCursor& c) {
  program.song.marked_track = static_cast<uint16_t>(program.song.current_pattern * 256 + edited_track(c));
}

void copy_marked_track(Program& program, const PatternCursor& c) {
  // Never pressed F7: marked_track is 0 and track 0 of pattern 0 is copied.
  const int pattern = program.song.marked_track >> 8, track = program.song.marked_track & 255;
  uint8_t* store = program.pattern_store().bytes.data();
  copy_rect(store, track_top(program, pattern, track), store,
            track_top(program, program.song.current_pattern, edited_track(c)), cell_size, rows_per_pattern,
            row_stride(program));
  redraw_grid(program, c);
}

namespace {

// Moves `count` cells of a track of the current pattern from row `from` to row `to`, through
// ScratchBuffer as one packed block (the rows may overlap).
void move_track_cells(Program& program, int track, int from, int to, int count) {
  if (count <= 0) return;
  const int tracks = program.song.tracks, pattern = program.song.current_pattern;
  uint8_t* store = program.pattern_store().bytes.data();
  uint8_t* scratch = program.scratch_buffer().bytes.data();
  save_rect(store, cell_offset(tracks, pattern, from, track), scratch, 0, cell_size, count, row_stride(program));
  restore_rect(scratch, 0, store, cell_offset(tracks, pattern, to, track), cell_size, count, row_stride(program));
}

}  // namespace

void insert_cell(Program& program, const PatternCursor& c) {
  // Rows row..62 go one row down; row 63's cell falls off the end.
  const int row = c.cursor_row, track = edited_track(c);
  move_track_cells(program, track, row, row + 1, last_row - row);
  clear_cell(program, row, track);
  redraw_grid(program, c);
}

void delete_cell(Program& program, const PatternCursor& c) {
  // Rows row+1..63 go one row up; the cell at the cursor is lost and row 63 comes in empty.
  const int row = c.cursor_row, track = edited_track(c);
  move_track_cells(program, track, row + 1, row, last_row - row);
  clear_cell(program, last_row, track);
  redraw_grid(program, c);
}

void clear_note(Program& program, const PatternCursor& c) {
  cell_byte(program, c, cell_note) = 0;
  redraw_cursor_row(program, c);
}

void enter_digit(Program& program, const PatternCursor& c, int d) {
  SongState& song = program.song;
  switch (c.cursor_field) {
    case 2: {  // octave: moves a note, and always becomes the octave of the next notes
      uint8_t& note = cell_byte(program, c, cell_note);
      if ((note & 15) != 0) note = static_cast<uint8_t>(d * 16 + (note & 15));
      song.current_octave = d;
      redraw_octave(program);
      break;
    }
    case 3:
    case 4: {  // instrument digits: anything above 63 is held at 63
      uint8_t& instrument = cell_byte(program, c, cell_instrument);
      int i = c.cursor_field == 3 ? (instrument & 15) + d * 16 : (instrument & 240) + d;
      i = std::min(i, max_typed_instrument);
      instrument = static_cast<uint8_t>(i);
      song.current_instrument = i;
      redraw_instrument_and_name(program);
      break;
    }
    case 5: cell_byte(program, c, cell_effect) = static_cast<uint8_t>(d); break;
    case 6: {
      uint8_t& parameter = cell_byte(program, c, cell_parameter);
      parameter = static_cast<uint8_t>((parameter & 15) + d * 16);
      break;
    }
    case 7: {
      uint8_t& parameter = cell_byte(program, c, cell_parameter);
      parameter = static_cast<uint8_t>((parameter & 240) + d);
      break;
    }
    default: return;
  }
  redraw_cursor_row(program, c);
}

void enter_note(Program& program, const PatternCursor& c, int semitone) {
  SongState& song = program.song;
  const int note = song.current_octave * 16 + semitone;
  cell_byte(program, c, cell_note) = static_cast<uint8_t>(note);
  if (song.active_device == 1) preview_on_speaker(program, note);
  cell_byte(program, c, cell_instrument) = static_cast<uint8_t>(song.current_instrument);
  // The old program also reset current_instrument to 0 here when the instrument was no FM voice,
  // without redrawing INSTRUM, so the panel and the next notes disagreed; it keeps its value here.
  if (song.active_device >= 2) {
    if (instrument_is_fm_voice(program, song.current_instrument)) {
      const auto voice = fm_voice_of(program.song_header(), song.current_instrument);
      preview_on_fm(program, note, voice.data());
    } else {
      preview_on_fm(program, note, nullptr);
    }
  }
}

}  // namespace nw
