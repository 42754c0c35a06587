#include "shell/menu_commands.h"

#include "editors/pattern_editor.h"
#include "platform/machine.h"
#include "screen/input.h"
#include "shell/help_screen.h"
#include "shell/main_screen.h"
#include "shell/program.h"

namespace nw {
namespace {

bool always(const Program&) { return true; }

void quit(Program& program) {
  // Nothing is saved and nothing else is asked: the song in memory is discarded.
  if (dialog_box(program, program_title, "ARE YOU SURE ?") == 1) throw ProgramEnd{};
}

std::array<MenuCommand, menu_slot_count> build_commands() {
  std::array<MenuCommand, menu_slot_count> slots{};
  slots[slot_about] = {always, show_help};
  slots[slot_quit] = {always, quit};
  slots[slot_edit] = {can_edit_pattern, edit_pattern};
  return slots;
}

}  // namespace

const std::array<MenuCommand, menu_slot_count>& menu_commands() {
  static const std::array<MenuCommand, menu_slot_count> slots = build_commands();
  return slots;
}

void perform_menu_command(Program& program, int slot) {
  const MenuCommand& command = menu_commands()[slot];
  if (command.action != nullptr && command.condition(program)) command.action(program);
}

}  // namespace nw
