#include "shell/main_screen.h"

#include "editors/voice_bank.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "shell/autosave.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "shell/song_opening.h"
#include "platform/display.h"
#include "program/program.h"
#include "program/user_action.h"
#include "song/session.h"

namespace nw {

using namespace main_screen;

// Row by row, and within a row from left to right: the order the loop tests them in.
int hit_menu_button(int x, int y) {
  for (int r = 0; r < layout::menu_rows; ++r)
    for (int c = 0; c < layout::menu_columns; ++c)
      if (layout::menu_button(c, r).hit(x, y)) return 5 * r + c;
  return -1;
}

// Row by row, up before down.
int hit_arrow_button(int x, int y) {
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 2; ++c)
      if (layout::panel_arrow(c, r).hit(x, y)) return 2 * r + c;
  return -1;
}

int hit_device_button(int x, int y) {
  for (int r = 0; r < layout::device_buttons; ++r)
    if (layout::device_button(r).hit(x, y)) return r;
  return -1;
}

bool hit_name_field(int x, int y) { return layout::name_region.hit(x, y); }

namespace {

void toggle(Program& program, const layout::Rect& r) {
  xor_screen_rect(program.screen(), r.x, r.y, r.w, r.h, layout::highlight_xor);
}

}  // namespace

void toggle_menu_highlight(Program& program, int index) { toggle(program, layout::menu_highlight(index % 5, index / 5)); }

void toggle_device_highlight(Program& program, int device) { toggle(program, layout::device_highlight(device - 1)); }

void device_action(Program& program, int row) {
  Song& song = program.song;
  Session& s = program.session;
  const int device = row + 1;
  if (song.active_device == 0) {
    toggle_device_highlight(program, device);
    start_song(song, s, device);
    program.history.clear();  // a new song: nothing to undo, nothing to lose
    program.song_file_name.clear();
    draw_field(program, panel::position_y, zero_padded(s.position, 3));
    draw_field(program, panel::length_y, zero_padded(song.song_length, 3));
    draw_field(program, panel::pattern_y, zero_padded(s.current_pattern, 3));
    draw_field(program, panel::pattern_count_y, zero_padded(song.pattern_count, 3));
    draw_field(program, panel::restart_y, zero_padded(song.restart_position, 3));
  } else if (song.active_device == device) {
    // Changes not saved are not dropped without asking.
    if (unsaved_changes(program) && dialog_box(program.ui(), program_title, unsaved_close_question) != 1) return;
    // The panel keeps showing the old values until they are next drawn.
    toggle_device_highlight(program, device);
    close_song(song, s);
    program.song_file_name.clear();
  }
  if (song.tracks == 0) set_song_value(song, SongValue::active_device, 0);
  update_window_title(program);
}

void show_status_line(Program& program) {
  // A failed autosave is said when there is nothing else to say.
  if (program.status_message.empty()) program.status_message = take_autosave_notice(program);
  fill_screen_rect(program.screen(), status_x, status_y, status_w, layout::status_line.h, layout::field_purple);
  draw_text(program.screen(), program.status_message, status_x, status_y, layout::white, 1);
  program.status_message.clear();
}

void run_main_loop(Program& program, bool start_with_status_line) {
  // Closing the window with changes not saved asks first, as QUIT does.
  program.machine.display.set_close_guard([&program] { return confirm_quit(program); });
  // Every screen reads the keyboard while it waits: the autosave looks at the song there.
  if (program.recovery != nullptr) program.machine.keyboard.set_idle_task([&program] { autosave_chore(program); });
  constexpr char hot_keys[] = {'P', 'Q', 'E', 'L', 'S'};
  constexpr int hot_slots[] = {slot_play, slot_quit, slot_edit, slot_load_nwt, slot_save_nwt};
  for (bool first = true;; first = false) {
    if (!first || start_with_status_line) show_status_line(program);
    // Every command is over here: the title shows the song's file and whether it has changed.
    update_window_title(program);
    int selected = -1;
    Ui ui = program.ui();
    ui.takes_drops = true;  // files dropped on the window open from here
    while (selected < 0) {
      const InputEvent input = poll_input(ui);
      if (!input.dropped_file.empty()) {
        open_dropped_file(program, input.dropped_file);
        break;  // the STATUS line says what came of it
      }
      if (is_undo_key(input.key)) {
        undo_step(program, is_redo_key(input.key));
        refresh_panel(program);
        break;  // the STATUS line says what was undone
      }
      if (input.key == "V" && song_open(program.song)) {
        give_silent_instruments_voices(program);
        refresh_panel(program);
        break;  // the STATUS line says how many got voices
      }
      if (!input.key.empty()) {
        for (int i = 0; i < 5; ++i)
          if (input.key[0] == hot_keys[i]) selected = hot_slots[i];
        continue;  // any other letter: poll again, the STATUS line is not redrawn
      }
      if (input.button != 1) continue;
      const int x = program.pointer.pointer_x, y = program.pointer.pointer_y;
      if (song_open(program.song) && hit_name_field(x, y)) {
        UserAction action(program, "NAME");
        edit_name_field(program);
      }
      selected = hit_menu_button(x, y);
      if (selected >= 0) break;
      if (const int arrow = hit_arrow_button(x, y); arrow >= 0) {
        UserAction action(program, panel_arrow_label(arrow));
        panel_arrow(program, arrow);
      }
      else if (const int device = hit_device_button(x, y); device >= 0)
        device_action(program, device);
      break;  // back to the STATUS line
    }
    if (selected < 0) continue;
    toggle_menu_highlight(program, selected);
    perform_menu_command(program, selected);
    toggle_menu_highlight(program, selected);
  }
}

}  // namespace nw
