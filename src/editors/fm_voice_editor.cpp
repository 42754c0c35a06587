#include "editors/fm_voice_editor.h"

#include <algorithm>

#include "editors/fm_voice_editor_fields.h"
#include "editors/fm_voice_files.h"
#include "editors/note_preview.h"
#include "editors/piano_keys.h"
#include "platform/keyboard.h"
#include "platform/sound_ports.h"
#include "playback/sound_ops.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "program/program.h"
#include "program/user_action.h"
#include "song/song_layout.h"

namespace nw {
namespace {

void paste_rows_from(Program& program, const Buffer& picture) {
  copy_block(picture.bytes.data(), fm_panel::panel_offset, program.screen(), fm_panel::panel_offset,
             fm_panel::panel_units, 4);
}

void toggle(Program& program, const layout::Rect& r) {
  xor_screen_rect(program.screen(), r.x, r.y, r.w, r.h, layout::highlight_xor);
}
void toggle_on_off_highlight(Program& program) { toggle(program, layout::fm_switch_highlight); }
void toggle_test_highlight(Program& program) { toggle(program, layout::fm_test_highlight); }

// Each value box is cleared before its value is drawn (on the right grid the text starts one
// column left of the box).
void show_value(Program& program, const FmEditorState& state, int field) {
  const int side = field < fm_panel::grid_rows ? 0 : 1;
  const int row = field - side * fm_panel::grid_rows;
  const layout::Rect box = layout::fm_value_box(side, row);
  fill_screen_rect(program.screen(), box.x, box.y, box.w, box.h, layout::field_purple);
  draw_text(program.screen(), fm_field_text(program.song_header(), state, field),
            side == 0 ? layout::fm_left_value_x : layout::fm_right_value_x, layout::fm_value_y(row), layout::white, 1);
}

void show_all_values(Program& program, const FmEditorState& state) {
  for (int field = 0; field < fm_field_count; ++field) show_value(program, state, field);
}

void switch_on_off(Program& program, FmEditorState& state) {
  Song& song = program.song;
  if (state.voice_type == 0) {
    set_voice_byte(song, state.instrument, voice_type_byte, fm_voice_type);
    state.voice_type = fm_voice_type;
    toggle_on_off_highlight(program);
    state.selected_operator = 0;
    for (int i = 0; i < 12; ++i) set_voice_byte(song, state.instrument, 1 + i, default_fm_voice[i]);
    show_all_values(program, state);
  } else if (state.voice_type == fm_voice_type) {
    // The bytes stay: switching on again starts from the default voice, but a song saved while
    // the voice is off keeps what was edited.
    set_voice_byte(song, state.instrument, voice_type_byte, 0);
    state.voice_type = 0;
    toggle_on_off_highlight(program);
  }
}

// The panel as it opens for the state's instrument: its face, and the voice's values when it is on.
void show_panel(Program& program, const FmEditorState& state) {
  paste_rows_from(program, program.sprite_sheet_picture());
  if (state.voice_type == fm_voice_type) {
    toggle_on_off_highlight(program);
    show_all_values(program, state);
  }
}

// Undo or redo from the editor. A step that changed a voice brings that instrument's panel up as
// it now is; the panel of song values and the STATUS line show what happened.
void undo_here(Program& program, FmEditorState& state, bool redo, bool testing) {
  const EditStep* step = undo_step(program, redo);
  if (step != nullptr && step->place.kind == EditPlace::Kind::voice) {
    if (step->place.instrument != state.instrument) state.selected_operator = 0;
    state.instrument = step->place.instrument;
    state.voice_type = fm_record_byte(program.song_header(), state.instrument, voice_type_byte);
    show_panel(program, state);
    if (testing) toggle_test_highlight(program);
  }
  redraw_panel_field(program, PanelField::all);
  redraw_panel_field(program, PanelField::status_line);
}

EditPlace voice_place(const FmEditorState& state) { return EditPlace{EditPlace::Kind::voice, 0, 0, 0, state.instrument}; }

// The piano keys play the voice until Escape; the mouse is not read meanwhile.
void run_test(Program& program, FmEditorState& state) {
  toggle_test_highlight(program);
  Session& session = program.session;
  for (;;) {
    std::string key;
    while (key.empty()) key = upper_key(program.machine.keyboard.read_key());
    if (key.size() == 1 && key[0] == key::escape) {
      silence_fm_preview(program);
      SoundPorts& ports = program.machine.sound;
      ports.opl_write(0x08, 0x00);
      ports.opl_write(0xBD, 0xC0);
      toggle_test_highlight(program);
      return;
    }
    if (is_undo_key(key)) {
      undo_here(program, state, is_redo_key(key), true);
      continue;
    }
    int note = 0;
    if (const int semitone = piano_semitone(key); semitone != 0) note = session.current_octave * 16 + semitone;
    if (key::is_extended(key, key::f1) || key::is_extended(key, key::f2)) {
      session.current_octave = std::clamp(session.current_octave + (key::is_extended(key, key::f1) ? -1 : 1), 0, 15);
      redraw_panel_field(program, PanelField::octave);
    }
    // The voice is loaded for every note: the test always plays the bytes as they are now.
    if (note != 0) preview_on_fm(program, note, fm_voice_of(program.song_header(), state.instrument).data());
  }
}

// L, S, Page Up and Page Down: whole voices in and out. A voice put in shows on the panel as it
// now is, its name in the NAME field; the STATUS line says what was done, or why nothing was.
void voice_command(Program& program, FmEditorState& state, const std::string& key) {
  bool changed = false;
  if (key == "L") changed = load_voice_from_file(program, state.instrument);
  if (key == "S") save_voice_to_file(program, state.instrument);
  if (key::is_extended(key, key::page_down)) changed = step_bank_voice(program, state.instrument, 1);
  if (key::is_extended(key, key::page_up)) changed = step_bank_voice(program, state.instrument, -1);
  if (changed) {
    state.voice_type = fm_record_byte(program.song_header(), state.instrument, voice_type_byte);
    show_panel(program, state);
    redraw_panel_field(program, PanelField::instrument_and_name);
  }
  redraw_panel_field(program, PanelField::status_line);
}

}  // namespace

void edit_fm_voice(Program& program, int instrument) {
  FmEditorState state;
  state.instrument = instrument;
  state.voice_type = fm_record_byte(program.song_header(), instrument, voice_type_byte);
  state.selected_operator = 0;
  show_panel(program, state);
  for (;;) {
    const InputEvent input = poll_input(program.ui());
    if (is_undo_key(input.key)) undo_here(program, state, is_redo_key(input.key), false);
    if (input.key == "L" || input.key == "S" || is_page_key(input.key)) voice_command(program, state, input.key);
    if (input.button != 1) continue;
    const int x = program.pointer.pointer_x, y = program.pointer.pointer_y;
    if (hit_fm_exit(x, y)) {
      paste_rows_from(program, program.main_screen_picture());
      return;
    }
    if (hit_fm_on_off(x, y)) {
      UserAction action(program, state.voice_type == 0 ? "VOICE ON" : "VOICE OFF", voice_place(state));
      switch_on_off(program, state);
    }
    if (const int button = hit_fm_grid_button(x, y); button >= 0 && state.voice_type == fm_voice_type) {
      UserAction action(program, "VOICE " + std::string(fm_field_name(button / 2)), voice_place(state));
      apply_fm_step(program.song, state, button);
      show_all_values(program, state);
    }
    if (hit_fm_test(x, y) && state.voice_type == fm_voice_type) run_test(program, state);
  }
}

bool fm_voice_editor_available(const Program& program) {
  return program.song.active_device > 1 && program.session.current_instrument > 0;
}

void edit_current_fm_voice(Program& program) { edit_fm_voice(program, program.session.current_instrument); }

}  // namespace nw
