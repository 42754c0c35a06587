#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "song/buffer.h"

namespace nw {

// The pointer: its position, limits (inclusive) and the screen bytes under it while drawn.
struct PointerState {
  int pointer_x = 0, pointer_y = 0;
  int pointer_min_x = 0, pointer_min_y = 0, pointer_max_x = 319, pointer_max_y = 199;
  int has_mouse = 0;
  std::array<uint8_t, 88> pointer_background{};
};

// What the modal pieces of the screen work with: the machine, the pointer, and the sprite sheet the
// dialog box's face is copied from.
struct Ui {
  Machine& machine;
  PointerState& pointer;
  const Buffer& sprite_sheet;
  // Whether a file dropped on the window ends the wait (the main screen acts on it); elsewhere it
  // waits for the main screen.
  bool takes_drops = false;
  // Whether files put into the drives from outside the program end the wait (a listing on the
  // screen shows them at once).
  bool watches_folder = false;
};

// What poll_input returns: button 1 left press or Insert, 2 right press or Delete, 3 Escape, with
// key empty; or button 0 with key one upper-case letter A..Z, Ctrl+Z (undo) or Ctrl+Y (redo), or
// Page Up or Page Down (the help screen's pages and the FM voice editor's bank; the other screens
// pass them by); or button 0 and no key with the wheel turned (notches, positive away from the
// user) or, where the Ui takes drops, the path of a file dropped on the window, or, where it
// watches the folder, folder_changed.
struct InputEvent {
  int button = 0;
  std::string key;
  int wheel = 0;
  std::string dropped_file;
  bool folder_changed = false;
  bool any() const { return button != 0 || !key.empty() || wheel != 0 || !dropped_file.empty() || folder_changed; }
};

// Ctrl+Z or Ctrl+Y, and which.
inline bool is_undo_key(const std::string& k) { return k.size() == 1 && (k[0] == key::undo || k[0] == key::redo); }
inline bool is_redo_key(const std::string& k) { return k.size() == 1 && k[0] == key::redo; }
inline bool is_page_key(const std::string& k) {
  return key::is_extended(k, key::page_up) || key::is_extended(k, key::page_down);
}

// Draws the pointer, moves it with the mouse or the keys, and returns on a click, a click key,
// Escape, a letter, a page key, the wheel, a drop or a change of the folder; the pointer is no longer drawn on return.
InputEvent poll_input(Ui ui);

// The OK / CANCEL box at (100, 60): 1 for OK (or "O"), 2 for CANCEL (or "C").
int dialog_box(Ui ui, const std::string& title, const std::string& message);

// One-line text field edited from the keyboard until Enter (keeps the text) or Escape (empties it).
// The prompt is drawn at (x, y) and the text after it; the field must lie on a plain background of
// the background colour, since characters are erased by drawing them again in that colour.
void edit_text_field(Ui ui, const std::string& prompt, std::string& text, int x, int y, uint8_t colour,
                     uint8_t background, int width_factor, int max_length);

// Asks the keyboard for its fastest repeat: 0 when it acknowledged, 1 when not. Nothing depends on
// the answer; on a desktop the repeat is the desktop's own and the answer is 0.
int set_typematic(Machine& machine);

}  // namespace nw
