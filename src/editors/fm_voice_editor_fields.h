#pragma once
#include <cstdint>
#include <string>

#include "screen/screen_layout.h"
#include "song/song.h"

namespace nw {

// The FM voice panel as the editor uses it; the controls' places are those of the picture
// (shell/screen_layout.h).
namespace fm_panel {
inline constexpr int top_row = layout::fm_panel_top;                         // rows 119..199
inline constexpr uint16_t panel_offset = static_cast<uint16_t>(top_row * 320);  // 38080
inline constexpr int panel_units = (200 - top_row) * 320 / 4;                // 6480 four-byte units
inline constexpr int grid_rows = layout::fm_grid_rows;
inline constexpr int button_count = 28;  // left grid 2r + c, right grid 14 + 2r + c; c 0 up, 1 down
}  // namespace fm_panel

// The editor's own state for one run.
struct FmEditorState {
  int instrument = 1;         // the InstrumentRecord being edited (1..64)
  uint8_t voice_type = 0;     // copy of the record's byte 0: 2 = switched on, 0 = off, else inert
  int selected_operator = 0;  // 0 modulator (bytes 1..6), 1 carrier (bytes 7..12)
};

bool hit_fm_exit(int x, int y);
bool hit_fm_on_off(int x, int y);
bool hit_fm_test(int x, int y);
// Grid button under the pointer (0..27), or -1: left grid rows 0..6, then the right grid, the up
// arrow before the down arrow.
int hit_fm_grid_button(int x, int y);

// Default voice written into bytes 1..12 when an instrument is switched on.
inline constexpr uint8_t default_fm_voice[12] = {0x01, 0x10, 0xF0, 0x77, 0x00, 0x00,
                                                0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};

// The grid's fields, one per row of buttons: field f owns buttons 2f (up) and 2f + 1 (down).
enum FmField : int {
  field_operator, field_multiple, field_key_scale_rate, field_envelope_type, field_amod_vibrato,
  field_total_level, field_key_scale_level, field_decay_rate, field_attack_rate, field_release_rate,
  field_sustain_level, field_connection, field_feedback, field_wave_select, fm_field_count
};

// The field's name as the panel labels it ("MULTIPLE", "TOTAL LEV", ...).
const char* fm_field_name(int field);

// Record byte (0..12) that holds a field for the selected operator. The connection and feedback
// live in byte 5 whichever operator is selected; the carrier's copy (byte 11) is left alone.
int fm_field_byte(int field, int selected_operator);
// The field's text in its value box: three decimal digits, AMOD/VIBR as "b/b".
std::string fm_field_text(const Buffer& song_header, const FmEditorState& state, int field);
// Applies grid button 0..27 to the record (or to the selected operator), clamping at the ends.
void apply_fm_step(Song& song, FmEditorState& state, int button);

// Bytes 0..12 of the edited record inside SongHeader.
uint8_t fm_record_byte(const Buffer& song_header, int instrument, int index);

}  // namespace nw
