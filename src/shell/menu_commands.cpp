/*
 * Maps each main-menu slot to a condition, an action and an optional refusal, and runs them. The
 * table is built once, on the first call to menu_commands(). perform_menu_command tests the slot's
 * condition: if it holds, the action runs; if not, the refusal runs when the slot has one.
 * Quitting, from QUIT or from closing the window, asks through a dialog box and drops the recovery
 * copy before the program ends.
 */
#include "shell/menu_commands.h"

#include "editors/fm_voice_editor.h"
#include "editors/pattern_editor.h"
#include "platform/machine.h"
#include "shell/autosave.h"
#include "shell/play_screens.h"
#include "screen/input.h"
#include "shell/file_commands.h"
#include "shell/help_screen.h"
#include "shell/main_screen.h"
#include "shell/panel.h"
#include "shell/settings_box.h"
#include "shell/song_opening.h"
#include "program/program.h"

namespace nw {
namespace {

bool always(const Program&) { return true; }
bool song_is_open(const Program& program) { return song_open(program.song); }

// The play screen leaves POSITION where playing stopped; PATTERN follows it.
void play_song(Program& program) {
  play_song_screen(program);
  follow_order(program.session, program.song);
  refresh_panel(program);
}

void quit(Program& program) {
  // Nothing is saved: the song in memory is discarded once the user agrees.
  if (dialog_box(program.ui(), program_title, unsaved_changes(program) ? unsaved_quit_question : "ARE YOU SURE ?") == 1) {
    discard_recovery_copy(program);
    // The main loop returns only through this exception, so the recovery copy has to be dropped
    // before it.
    throw ProgramEnd{};
  }
}

std::array<MenuCommand, menu_slot_count> build_commands() {
  // Value-initialized, so a slot given nothing below has a null action and perform_menu_command
  // ignores it.
  std::array<MenuCommand, menu_slot_count> slots{};
  slots[slot_play] = {song_is_open, play_song};
  slots[slot_pattern] = {song_is_open, play_pattern_screen};
  slots[slot_config] = {always, show_settings_box};
  slots[slot_about] = {always, show_help};
  slots[slot_quit] = {always, quit};
  slots[slot_edit] = {can_edit_pattern, edit_pattern};
  slots[slot_instrument] = {fm_voice_editor_available, edit_current_fm_voice};
  // A newcomer who asks for a song while one is open is told how to close it.
  slots[slot_load_nwt] = {file_command_needs_no_song, load_nwt_command, say_close_song_first};
  slots[slot_save_nwt] = {file_command_needs_song, save_nwt_command};
  slots[slot_load_track] = {file_command_needs_song, load_track_command};
  slots[slot_save_track] = {file_command_needs_song, save_track_command};
  slots[slot_load_mod] = {file_command_needs_no_song, load_mod_command, say_close_song_first};
  slots[slot_save_mod] = {file_command_needs_song, save_mod_command};
  return slots;
}

}  // namespace

// Modification counts only while a song is open; with none open, quitting never asks about saving.
bool unsaved_changes(const Program& program) { return song_open(program.song) && program.history.modified(); }

// The window's close guard: false keeps the window open and leaves the recovery copy in place.
bool confirm_quit(Program& program) {
  if (unsaved_changes(program) && dialog_box(program.ui(), program_title, unsaved_quit_question) != 1) return false;
  discard_recovery_copy(program);
  return true;
}

const std::array<MenuCommand, menu_slot_count>& menu_commands() {
  static const std::array<MenuCommand, menu_slot_count> slots = build_commands();
  return slots;
}

void perform_menu_command(Program& program, int slot) {
  const MenuCommand& command = menu_commands()[slot];
  if (command.action == nullptr) return;
  if (command.condition(program)) command.action(program);
  else if (command.refused != nullptr) command.refused(program);
}

}  // namespace nw
