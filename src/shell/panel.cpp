/*
 * Draws the song-value panel on the main screen and carries out its arrows. Each draw helper reads
 * one value from the session or song and paints it into its fixed box through draw_field, which
 * clears the box first. panel_arrow changes a value through the song functions and then redraws
 * only the fields that change can touch, while refresh_panel redraws them all. The NAME field
 * reads and writes the song header at the offset picked by the current instrument.
 */
#include "shell/panel.h"

#include <algorithm>
#include <cstdio>

#include "screen/input.h"
#include "shell/main_screen.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr uint8_t panel_purple = layout::field_purple, black = layout::black, white = layout::white;

// Instrument 0 stands for the song itself, so its NAME is the song name; the arrows keep the
// instrument within 0..64.
uint16_t name_offset(const Program& program) {
  const int k = program.session.current_instrument;
  return k == 0 ? song_name_offset : instrument_name_offset(k);
}

// The value goes through zero_padded with width 3 into the value box on row y.
void draw_decimal(Program& p, int y, int value) { draw_field(p, y, zero_padded(value, 3)); }

void draw_position(Program& p) { draw_decimal(p, panel::position_y, p.session.position); }
void draw_length(Program& p) { draw_decimal(p, panel::length_y, p.song.song_length); }
void draw_pattern(Program& p) { draw_decimal(p, panel::pattern_y, p.session.current_pattern); }
void draw_pattern_count(Program& p) { draw_decimal(p, panel::pattern_count_y, p.song.pattern_count); }
void draw_restart(Program& p) { draw_decimal(p, panel::restart_y, p.song.restart_position); }
// Unlike draw_decimal, this passes zero_padded's third argument as true.
void draw_instrument(Program& p) { draw_field(p, panel::instrument_y, zero_padded(p.session.current_instrument, 3, true)); }
// The clamp keeps the index within the three labels 0..2 whatever device_choice holds.
void draw_device(Program& p) { draw_field(p, panel::device_y, device_labels[std::clamp(p.session.device_choice, 0, 2)]); }
void draw_voices(Program& p) { draw_decimal(p, panel::voices_y, p.session.voices); }
// Only the upper digits of the divisor are shown: 0x12F becomes 0x12, drawn as 18.
void draw_speed(Program& p) { draw_field(p, panel::speed_y, zero_padded(p.song.timer_divisor >> 4, 3, true)); }

void draw_name(Program& p) { show_in_name_field(p, current_name(p)); }

}  // namespace

// The whole field width is cleared first, so a shorter name leaves nothing of a longer one behind.
void show_in_name_field(Program& program, const std::string& text) {
  fill_screen_rect(program.screen(), panel::name_x, panel::name_y, panel::name_w, layout::name_field.h, panel_purple);
  draw_text(program.screen(), text, panel::name_x, panel::name_y, white, 2);
}

// A value not listed in the switch draws nothing.
void draw_panel_field(Program& program, PanelField field) {
  switch (field) {
    case PanelField::octave: redraw_octave(program); return;
    case PanelField::instrument_and_name: redraw_instrument_and_name(program); return;
    case PanelField::all: refresh_panel(program); return;
    case PanelField::status_line: show_status_line(program); return;
  }
}

// Every row uses row 0's box size; the fill wipes the previous text before the new one is drawn.
void draw_field(Program& program, int y, const std::string& text) {
  fill_screen_rect(program.screen(), panel::value_x, y, layout::panel_value_box(0).w, layout::panel_value_box(0).h, panel_purple);
  draw_text(program.screen(), text, panel::value_x, y, black, 1);
}

std::string current_name(Program& program) { return read_name_field(program.song_header(), name_offset(program)); }

// The octave is drawn with two places, in white on the field's purple.
void redraw_octave(Program& program) {
  fill_screen_rect(program.screen(), panel::octave_x, panel::octave_y, panel::octave_w, layout::octave_field.h, panel_purple);
  draw_text(program.screen(), zero_padded(program.session.current_octave, 2), panel::octave_x, panel::octave_y, white, 1);
}

void redraw_instrument_and_name(Program& program) {
  draw_instrument(program);
  draw_name(program);
}

// This only reads the current values, so it can follow any change without recomputing anything.
void refresh_panel(Program& program) {
  draw_position(program);
  draw_length(program);
  draw_pattern(program);
  draw_pattern_count(program);
  draw_restart(program);
  draw_instrument(program);
  draw_device(program);
  draw_voices(program);
  draw_speed(program);
  redraw_octave(program);
  draw_name(program);
}

// Each row has an up and a down arrow, so index / 2 picks the row: arrow 7 gives 3, "NUM PATT".
// Indices 18 and 19 (row 9) and anything outside 0..17 give "PANEL".
std::string panel_arrow_label(int index) {
  static constexpr const char* labels[] = {"POSITION", "LENGTH", "PATTERN", "NUM PATT", "RESTART",
                                           "INSTRUM",  "DEVICE", "VOICES",  "SPEED"};
  return index >= 0 && index < 18 ? labels[index / 2] : "PANEL";
}

// Rows POSITION through INSTRUM act only while a song is open, DEVICE and VOICES only while none
// is, and SPEED always.
void panel_arrow(Program& program, int index) {
  Session& s = program.session;
  Song& song = program.song;
  const bool open = song_open(song);
  switch (index) {
    case 0:  // POSITION up
      if (!open) return;
      // POSITION and LENGTH are redrawn each time, PATTERN only when position_up returns true.
      if (position_up(s, song)) draw_pattern(program);
      draw_position(program);
      draw_length(program);
      return;
    case 1:  // POSITION down
      if (!open) return;
      position_down(s, song);
      draw_position(program);
      draw_pattern(program);
      return;
    case 2:  // LENGTH up
      if (!open) return;
      length_up(song);
      draw_length(program);
      return;
    case 3:  // LENGTH down
      if (!open) return;
      // length_down also gets the session, so POSITION, RESTART and PATTERN are redrawn with
      // LENGTH.
      length_down(s, song);
      draw_length(program);
      draw_position(program);
      draw_restart(program);
      draw_pattern(program);
      return;
    case 4:  // PATTERN up
    case 5:  // PATTERN down
      if (!open) return;
      if (index == 4)
        pattern_up(s, song);
      else
        pattern_down(s, song);
      draw_pattern(program);
      return;
    case 6:  // NUM PATT up
      if (!open) return;
      pattern_count_up(song);
      draw_pattern_count(program);
      return;
    case 7:  // NUM PATT down
      if (!open) return;
      // pattern_count_down can touch the session's current pattern, so PATTERN is redrawn before
      // the count.
      pattern_count_down(s, song);
      draw_pattern(program);
      draw_pattern_count(program);
      return;
    case 8:  // RESTART up
    case 9:  // RESTART down
      if (!open) return;
      if (index == 8)
        restart_up(song);
      else
        restart_down(song);
      draw_restart(program);
      return;
    case 10:  // INSTRUM up
    case 11:  // INSTRUM down
      if (!open) return;
      // Up from 64 stays 64 and down from 0 stays 0; the NAME field follows the instrument.
      s.current_instrument = std::clamp(s.current_instrument + (index == 10 ? 1 : -1), 0, 64);
      redraw_instrument_and_name(program);
      return;
    case 12:  // DEVICE up
    case 13:  // DEVICE down
      if (open) return;
      // Any device change resets VOICES to 1, so a count valid on one device never carries over to
      // another.
      s.device_choice = std::clamp(s.device_choice + (index == 12 ? 1 : -1), 0, 2);
      s.voices = 1;
      draw_device(program);
      draw_voices(program);
      return;
    case 14:  // VOICES up: a speaker song has one voice
      if (open) return;
      // On device 0 VOICES stays 1; otherwise up stops at 9.
      s.voices = s.device_choice == 0 ? 1 : std::min(s.voices + 1, 9);
      draw_voices(program);
      return;
    case 15:  // VOICES down
      if (open) return;
      s.voices = std::max(s.voices - 1, 1);
      draw_voices(program);
      return;
    case 16:  // SPEED up: the divisor keeps its low digit F
      // 0xFFEF + 16 is 0xFFFF, so the divisor never passes 16 bits; it reaches 0xFFFF, shown as
      // 4095.
      if (song.timer_divisor <= 0xFFEF) set_song_value(song, SongValue::timer_divisor, song.timer_divisor + 16);
      draw_speed(program);
      return;
    case 17:  // SPEED down
      // With low digit F the lowest reached is 0x100F (0x101F minus 16), shown as 256, since
      // 0x100F is below 0x1010.
      if (song.timer_divisor >= 0x1010) set_song_value(song, SongValue::timer_divisor, song.timer_divisor - 16);
      draw_speed(program);
      return;
    default:  // row 9 has no arrows
      return;
  }
}

// The field is cleared and edited in place, at most name_length characters, and the result is
// stored through set_name for the current instrument.
void edit_name_field(Program& program) {
  std::string text = current_name(program);
  fill_screen_rect(program.screen(), panel::name_x, panel::name_y, panel::name_w, layout::name_field.h, panel_purple);
  edit_text_field(program.ui(), "", text, panel::name_x, panel::name_y, white, panel_purple, 2, name_length);
  set_name(program.song, program.session.current_instrument, text);
}

}  // namespace nw
