#include "shell/panel.h"

#include <algorithm>
#include <cstdio>

#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "shell/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr uint8_t panel_purple = 2, black = 0, white = 12;

uint16_t name_offset(const Program& program) {
  const int k = program.song.current_instrument;
  return k == 0 ? song_name_offset : instrument_name_offset(k);
}

void draw_decimal(Program& p, int y, int value) { draw_field(p, y, zero_padded(value, 3)); }

void draw_position(Program& p) { draw_decimal(p, panel::position_y, p.song.position); }
void draw_length(Program& p) { draw_decimal(p, panel::length_y, p.song.song_length); }
void draw_pattern(Program& p) { draw_decimal(p, panel::pattern_y, p.song.current_pattern); }
void draw_pattern_count(Program& p) { draw_decimal(p, panel::pattern_count_y, p.song.pattern_count); }
void draw_restart(Program& p) { draw_decimal(p, panel::restart_y, p.song.restart_position); }
void draw_instrument(Program& p) { draw_field(p, panel::instrument_y, zero_padded(p.song.current_instrument, 3, true)); }
void draw_device(Program& p) { draw_field(p, panel::device_y, device_labels[std::clamp(p.song.device_choice, 0, 2)]); }
void draw_voices(Program& p) { draw_decimal(p, panel::voices_y, p.song.voices); }
void draw_speed(Program& p) { draw_field(p, panel::speed_y, zero_padded(p.song.timer_divisor >> 4, 3, true)); }

void draw_name(Program& p) {
  fill_screen_rect(p.screen(), panel::name_x, panel::name_y, panel::name_w, 5, panel_purple);
  draw_text(p.screen(), current_name(p), panel::name_x, panel::name_y, white, 2);
}

}  // namespace

std::string zero_padded(int value, int width, bool hexadecimal) {
  char digits[16];
  std::snprintf(digits, sizeof digits, hexadecimal ? "%X" : "%u", static_cast<unsigned>(value < 0 ? -value : value));
  std::string text(digits);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

void draw_field(Program& program, int y, const std::string& text) {
  fill_screen_rect(program.screen(), panel::value_x, y, 12, 5, panel_purple);
  draw_text(program.screen(), text, panel::value_x, y, black, 1);
}

std::string current_name(Program& program) { return read_name_field(program.song_header(), name_offset(program)); }

void redraw_octave(Program& program) {
  fill_screen_rect(program.screen(), panel::octave_x, panel::octave_y, panel::octave_w, 5, panel_purple);
  draw_text(program.screen(), zero_padded(program.song.current_octave, 2), panel::octave_x, panel::octave_y, white, 1);
}

void redraw_instrument_and_name(Program& program) {
  draw_instrument(program);
  draw_name(program);
}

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

void panel_arrow(Program& program, int index) {
  SongState& s = program.song;
  Buffer& header = program.song_header();
  const bool song = song_open(s);
  switch (index) {
    case 0:  // POSITION up
      if (!song) return;
      if (position_up(s, header)) draw_pattern(program);
      draw_position(program);
      draw_length(program);
      return;
    case 1:  // POSITION down
      if (!song) return;
      position_down(s, header);
      draw_position(program);
      draw_pattern(program);
      return;
    case 2:  // LENGTH up
      if (!song) return;
      length_up(s, header);
      draw_length(program);
      return;
    case 3:  // LENGTH down
      if (!song) return;
      length_down(s, header);
      draw_length(program);
      draw_position(program);
      draw_restart(program);
      draw_pattern(program);
      return;
    case 4:  // PATTERN up
    case 5:  // PATTERN down
      if (!song) return;
      if (index == 4)
        pattern_up(s, header);
      else
        pattern_down(s, header);
      draw_pattern(program);
      return;
    case 6:  // NUM PATT up
      if (!song) return;
      pattern_count_up(s);
      draw_pattern_count(program);
      return;
    case 7:  // NUM PATT down
      if (!song) return;
      pattern_count_down(s, program.pattern_store(), header);
      draw_pattern(program);
      draw_pattern_count(program);
      return;
    case 8:  // RESTART up
    case 9:  // RESTART down
      if (!song) return;
      if (index == 8)
        restart_up(s);
      else
        restart_down(s);
      draw_restart(program);
      return;
    case 10:  // INSTRUM up
    case 11:  // INSTRUM down
      if (!song) return;
      s.current_instrument = std::clamp(s.current_instrument + (index == 10 ? 1 : -1), 0, 64);
      redraw_instrument_and_name(program);
      return;
    case 12:  // DEVICE up
    case 13:  // DEVICE down
      if (song) return;
      s.device_choice = std::clamp(s.device_choice + (index == 12 ? 1 : -1), 0, 2);
      s.voices = 1;
      draw_device(program);
      draw_voices(program);
      return;
    case 14:  // VOICES up: a speaker song has one voice
      if (song) return;
      s.voices = s.device_choice == 0 ? 1 : std::min(s.voices + 1, 9);
      draw_voices(program);
      return;
    case 15:  // VOICES down
      if (song) return;
      s.voices = std::max(s.voices - 1, 1);
      draw_voices(program);
      return;
    case 16:  // SPEED up: the divisor keeps its low digit F
      if (s.timer_divisor <= 0xFFEF) s.timer_divisor = static_cast<uint16_t>(s.timer_divisor + 16);
      draw_speed(program);
      return;
    case 17:  // SPEED down
      if (s.timer_divisor >= 0x1010) s.timer_divisor = static_cast<uint16_t>(s.timer_divisor - 16);
      draw_speed(program);
      return;
    default:  // row 9 has no arrows
      return;
  }
}

void edit_name_field(Program& program) {
  std::string text = current_name(program);
  fill_screen_rect(program.screen(), panel::name_x, panel::name_y, panel::name_w, 5, panel_purple);
  edit_text_field(program, "", text, panel::name_x, panel::name_y, white, panel_purple, 2, 20);
  write_name_field(program.song_header(), name_offset(program), text);
}

}  // namespace nw
