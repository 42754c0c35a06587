/*
 * Runs the CONFIG dialog over the main screen. It saves the pixels under the dialog and snapshots
 * both the values in effect and the kept settings. Then it loops on input: a click on a row steps
 * that row's value in a copy, apply puts the difference into effect and into the kept settings,
 * and the box is redrawn from what the machine now reports. OK writes the settings file. Cancel
 * applies the opening values again and restores the settings snapshot.
 */
#include "shell/settings_box.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/display.h"
#include "platform/sound_ports.h"
#include "program/program.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/screen_layout.h"
#include "screen/text.h"
#include "shell/main_screen.h"
#include "shell/settings_store.h"

namespace nw {
namespace {

namespace L = layout;
using L::dialog_face;

// What is in effect: the window and the sound as the machine has them, the editor's values as
// the session has them.
struct Values {
  WindowSettings window;
  SoundOutput sound;
  int edit_step = 0;
  bool follow_play = false;
};

// Read back from the display and sound after every change, so the box shows what they actually
// took rather than what was asked.
Values values_in_effect(Program& program) {
  return Values{program.machine.display.window_settings(), program.machine.sound.sound_output(),
                program.session.edit_step, program.session.follow_play};
}

// Puts `wanted` in effect where it differs from `now`, and into the settings to keep: only what
// the user changed, so a command-line option of this run is not kept by a change to another row.
void apply(Program& program, const Values& now, const Values& wanted) {
  Settings& kept = program.settings;
  // The window settings are replaced as a whole when any field differs, but each field reaches the
  // kept settings on its own.
  if (!(wanted.window == now.window)) program.machine.display.set_window_settings(wanted.window);
  if (wanted.window.scale != now.window.scale) kept.window.scale = wanted.window.scale;
  if (wanted.window.square_pixels != now.window.square_pixels) kept.window.square_pixels = wanted.window.square_pixels;
  if (wanted.window.fullscreen != now.window.fullscreen) kept.window.fullscreen = wanted.window.fullscreen;
  if (!(wanted.sound == now.sound)) program.machine.sound.set_sound_output(wanted.sound);
  if (wanted.sound.on != now.sound.on) kept.sound.on = wanted.sound.on;
  if (wanted.sound.buffer_frames != now.sound.buffer_frames) kept.sound.buffer_frames = wanted.sound.buffer_frames;
  // Edit step and follow play have no device behind them, so they are written to the session and
  // the kept settings on every call.
  program.session.edit_step = kept.edit_step = wanted.edit_step;
  program.session.follow_play = kept.follow_play = wanted.follow_play;
}

const char* yes_no(bool on) { return on ? "YES" : "NO"; }
const char* on_off(bool on) { return on ? "ON" : "OFF"; }

// Steps within low..high and wraps at both ends; the second modulo turns a negative remainder
// positive. With 1..3: 3 + 1 gives 1, and 1 - 1 gives 3.
int step_through(int value, int low, int high, int step) {
  const int span = high - low + 1;
  return low + ((value - low + step) % span + span) % span;
}

// A frame count missing from audio_buffer_choices is treated as index 1 before stepping, so +1
// from an unknown count gives the third choice.
int buffer_step(int frames, int step) {
  const auto* first = std::begin(audio_buffer_choices);
  const int count = static_cast<int>(std::size(audio_buffer_choices));
  const int at = static_cast<int>(std::find(first, std::end(audio_buffer_choices), frames) - first);
  return first[step_through(at == count ? 1 : at, 0, count - 1, step)];
}

// One settings row: its label, its value as text, and how a step of +1 or -1 changes it. The
// toggles ignore the step.
struct Row {
  const char* name;
  std::string (*shown)(const Values&);
  void (*change)(Values&, int step, int largest_scale);
};

// The order here is the order on screen: row i is drawn at settings_row_y(i) and hit-tested by
// settings_row(i).
const std::array<Row, L::settings_rows> rows = {{
    {"WINDOW SCALE", [](const Values& v) { return std::to_string(v.window.scale); },
     [](Values& v, int step, int largest) { v.window.scale = step_through(v.window.scale, 1, largest, step); }},
    {"PIXELS", [](const Values& v) { return std::string(v.window.square_pixels ? "SQUARE" : "4:3"); },
     [](Values& v, int, int) { v.window.square_pixels = !v.window.square_pixels; }},
    {"FULL SCREEN", [](const Values& v) { return std::string(yes_no(v.window.fullscreen)); },
     [](Values& v, int, int) { v.window.fullscreen = !v.window.fullscreen; }},
    {"SOUND", [](const Values& v) { return std::string(on_off(v.sound.on)); },
     [](Values& v, int, int) { v.sound.on = !v.sound.on; }},
    {"AUDIO BUFFER", [](const Values& v) { return std::to_string(v.sound.buffer_frames); },
     [](Values& v, int step, int) { v.sound.buffer_frames = buffer_step(v.sound.buffer_frames, step); }},
    {"EDIT STEP", [](const Values& v) { return std::to_string(v.edit_step); },
     [](Values& v, int step, int) { v.edit_step = step_through(v.edit_step, 0, max_edit_step, step); }},
    {"FOLLOW PLAY", [](const Values& v) { return std::string(on_off(v.follow_play)); },
     [](Values& v, int, int) { v.follow_play = !v.follow_play; }},
}};

// The whole box on the dialog's face, drawn again after every change.
void draw_box(Program& program, const Values& v) {
  // The dialog face is copied from the sprite sheet, and one pixel of the sheet gives the
  // background colour for the settings area.
  uint8_t* screen = program.screen();
  copy_rect(program.sprite_sheet_picture().bytes.data(), screen_offset(dialog_face.x, dialog_face.y), screen,
            screen_offset(L::dialog_x, L::dialog_y), dialog_face.w, dialog_face.h, screen_width);
  const uint8_t plain = program.sprite_sheet_picture().at(
      screen_offset(dialog_face.x + L::settings_plain_x - L::dialog_x, dialog_face.y + L::settings_plain_y - L::dialog_y));
  fill_screen_rect(screen, L::settings_area.x, L::settings_area.y, L::settings_area.w, L::settings_area.h, plain);
  const std::string title = "CONFIG";
  // Starts 4 pixels per character left of the dialog's centre, so CONFIG starts 24 pixels left of
  // it.
  draw_text(screen, title, L::dialog_centre_x - 4 * static_cast<int>(title.size()), L::dialog_title_y, L::white, 2);
  for (int i = 0; i < L::settings_rows; ++i) {
    draw_text(screen, rows[i].name, L::settings_name_x, L::settings_row_y(i), L::white, 1);
    draw_text(screen, rows[i].shown(v), L::settings_value_x, L::settings_row_y(i), L::white, 1);
  }
}

// Returns the first row containing the point, or -1 when the point is on no row.
int row_at(int x, int y) {
  for (int i = 0; i < L::settings_rows; ++i)
    if (L::settings_row(i).hit(x, y)) return i;
  return -1;
}

}  // namespace

void show_settings_box(Program& program) {
  uint8_t* screen = program.screen();
  const uint16_t box = screen_offset(L::dialog_x, L::dialog_y);
  // The screen pixels under the dialog, put back once the box closes, whatever the answer.
  std::array<uint8_t, dialog_face.w * dialog_face.h> covered{};
  save_rect(screen, box, covered.data(), 0, dialog_face.w, dialog_face.h, screen_width);

  const Values opened = values_in_effect(program);
  const Settings kept_before = program.settings;
  Values now = opened;
  draw_box(program, now);
  // At least 1, so the scale range 1..largest never has a span of zero for step_through's modulo.
  const int largest_scale = std::max(1, program.machine.display.largest_window_scale());
  bool keep = false;
  for (;;) {
    const InputEvent event = poll_input(program.ui());
    const int x = program.pointer.pointer_x, y = program.pointer.pointer_y;
    if (event.key == "O" || (event.button == 1 && L::dialog_ok.hit(x, y))) {
      keep = true;
      break;
    }
    if (event.key == "C" || event.button == 3 || (event.button == 1 && L::dialog_cancel.hit(x, y))) break;
    // The left button steps forward and button 2 backward; button 3 has already cancelled above.
    const int row = event.button == 1 || event.button == 2 ? row_at(x, y) : -1;
    if (row < 0) continue;
    // The change is made on a copy so that apply can compare it with now and keep only the field
    // that moved.
    Values wanted = now;
    rows[row].change(wanted, event.button == 1 ? 1 : -1, largest_scale);
    apply(program, now, wanted);
    now = values_in_effect(program);
    draw_box(program, now);
  }
  restore_rect(covered.data(), 0, screen, box, dialog_face.w, dialog_face.h, screen_width);
  if (keep) {
    keep_settings(program);
    return;
  }
  // apply writes changed fields into program.settings, so the snapshot is restored after it,
  // dropping what this box kept.
  apply(program, now, opened);
  program.settings = kept_before;
}

}  // namespace nw
