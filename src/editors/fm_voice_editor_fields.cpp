#include "editors/fm_voice_editor_fields.h"

#include <algorithm>
#include <array>

#include "screen/text.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// A field is `width_mask` wide at `shift` in one record byte; a step rewrites those bits and keeps
// `kept_bits`. Byte numbers are those of the modulator: the carrier's are six further on, except
// for the shared connection byte. Feedback shows the whole byte above bit 0, as the panel always
// did, although a step treats it as the three-bit field and so clears bits 4..7.
struct FieldLayout {
  int byte;
  bool per_operator;
  int shift;
  int width_mask;
  int max;
  uint8_t kept_bits;
  int shown_mask;
};

constexpr std::array<FieldLayout, fm_field_count> layouts = {{
    {0, false, 0, 0, 1, 0x00, 0},            // OPERATOR: not a record field
    {1, true, 0, 0x0F, 15, 0xF0, 0x0F},      // MULTIPLE
    {1, true, 4, 0x01, 1, 0xEF, 0x01},       // KSR
    {1, true, 5, 0x01, 1, 0xDF, 0x01},       // ENV TYPE
    {1, true, 6, 0x03, 3, 0x3F, 0x03},       // AMOD/VIBR
    {2, true, 0, 0x3F, 63, 0xC0, 0x3F},      // TOTAL LEV
    {2, true, 6, 0x03, 3, 0x3F, 0x03},       // SCAL LEV
    {3, true, 0, 0x0F, 15, 0xF0, 0x0F},      // DECAY RAT
    {3, true, 4, 0x0F, 15, 0x0F, 0x0F},      // ATTACK RT
    {4, true, 0, 0x0F, 15, 0xF0, 0x0F},      // RELEASE R
    {4, true, 4, 0x0F, 15, 0x0F, 0x0F},      // SUBSTAIN
    {5, false, 0, 0x01, 1, 0xFE, 0x01},      // CONNECT
    {5, false, 1, 0x07, 7, 0x01, 0x7F},      // FEEDBACK
    {6, true, 0, 0x03, 3, 0x00, 0x03},       // WAVE SEL
}};

}  // namespace

bool hit_fm_exit(int x, int y) { return layout::fm_exit.hit(x, y); }
bool hit_fm_on_off(int x, int y) { return layout::fm_switch.hit(x, y); }
bool hit_fm_test(int x, int y) { return layout::fm_test.hit(x, y); }

int hit_fm_grid_button(int x, int y) {
  for (int grid = 0; grid < 2; ++grid)
    for (int r = 0; r < fm_panel::grid_rows; ++r)
      for (int c = 0; c < 2; ++c)
        if (layout::fm_arrow(grid, r, c).hit(x, y)) return 14 * grid + 2 * r + c;
  return -1;
}

uint8_t fm_record_byte(const Buffer& song_header, int instrument, int index) {
  return song_header.at(static_cast<uint16_t>(instrument_record_offset(instrument) + index));
}

const char* fm_field_name(int field) {
  static constexpr const char* names[fm_field_count] = {
      "OPERATOR",  "MULTIPLE", "KSR",       "ENV TYPE",  "AMOD/VIBR", "TOTAL LEV", "SCAL LEV",
      "DECAY RAT", "ATTACK RT", "RELEASE R", "SUBSTAIN", "CONNECT",  "FEEDBACK",  "WAVE SEL"};
  return field >= 0 && field < fm_field_count ? names[field] : "FIELD";
}

int fm_field_byte(int field, int selected_operator) {
  const FieldLayout& f = layouts[field];
  return f.per_operator ? f.byte + 6 * selected_operator : f.byte;
}

std::string fm_field_text(const Buffer& song_header, const FmEditorState& state, int field) {
  if (field == field_operator) return zero_padded(state.selected_operator, 3);
  const FieldLayout& f = layouts[field];
  const int byte = fm_record_byte(song_header, state.instrument, fm_field_byte(field, state.selected_operator));
  if (field == field_amod_vibrato) return std::to_string(byte >> 7 & 1) + "/" + std::to_string(byte >> 6 & 1);
  return zero_padded(byte >> f.shift & f.shown_mask, 3);
}

void apply_fm_step(Song& song, FmEditorState& state, int button) {
  const int field = button / 2;
  const int delta = button % 2 == 0 ? 1 : -1;
  if (field == field_operator) {
    state.selected_operator = std::clamp(state.selected_operator + delta, 0, 1);
    return;
  }
  const FieldLayout& f = layouts[field];
  const int index = fm_field_byte(field, state.selected_operator);
  const uint8_t byte = fm_record_byte(song.song_header, state.instrument, index);
  const int value = std::clamp((byte >> f.shift & f.width_mask) + delta, 0, f.max);
  set_voice_byte(song, state.instrument, index, static_cast<uint8_t>((byte & f.kept_bits) | value << f.shift));
}

}  // namespace nw
