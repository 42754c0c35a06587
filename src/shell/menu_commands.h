#pragma once
#include <array>

namespace nw {

struct Program;

// A slot of the main menu: the command's condition and its action, and what the STATUS line says
// when the condition does not hold (nothing when `refused` is null). An empty slot only flashes.
struct MenuCommand {
  bool (*condition)(const Program&) = nullptr;
  void (*action)(Program&) = nullptr;
  void (*refused)(Program&) = nullptr;
};

inline constexpr int menu_slot_count = 15;
enum MenuSlot : int {
  slot_play = 0, slot_pattern = 1, slot_config = 2, slot_about = 3, slot_quit = 4,
  slot_edit = 5, slot_instrument = 6, slot_load_nwt = 7, slot_save_nwt = 8, slot_load_track = 9,
  slot_save_track = 10, slot_load_mod = 11, slot_save_mod = 12,
};

// The commands in their slots, as the menu offers them.
const std::array<MenuCommand, menu_slot_count>& menu_commands();

// Whether an open song has changes not saved.
bool unsaved_changes(const Program& program);
// Closing the window: at once without changes not saved, else only when the user answers OK.
bool confirm_quit(Program& program);

// Runs the command of a slot when it has one and its condition holds.
void perform_menu_command(Program& program, int slot);

}  // namespace nw
