#include "screen/input.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/letters.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "screen/pointer_image.h"
#include "screen/primitives.h"

namespace nw {
namespace {

// Limits given max first are taken as the mouse driver takes them, never handed to std::clamp.
void clamp_pointer(PointerState& p) {
  const PointerRange across = ordered_range(p.pointer_min_x, p.pointer_max_x);
  const PointerRange down = ordered_range(p.pointer_min_y, p.pointer_max_y);
  p.pointer_x = std::clamp(p.pointer_x, across.min, across.max);
  p.pointer_y = std::clamp(p.pointer_y, down.min, down.max);
}

// Near the right and bottom edges the arrow would leave the screen, so there the pointer is one
// pixel; everywhere else it is the arrow ORed over the screen, every drawn pixel colour 255.
bool whole_arrow_fits(int px, int py) { return px < 313 && py < 190; }

void draw_pointer(uint8_t* screen, PointerState& p, int px, int py) {
  const uint16_t at = screen_offset(px, py);
  if (whole_arrow_fits(px, py)) {
    save_rect(screen, at, p.pointer_background.data(), 0, pointer_width, pointer_height, screen_width);
    or_rect(pointer_image.data(), 0, screen, at, pointer_width, pointer_height, screen_width);
  } else {
    p.pointer_background[0] = screen[at];
    screen[at] = 255;
  }
}

void erase_pointer(uint8_t* screen, const PointerState& p, int px, int py) {
  const uint16_t at = screen_offset(px, py);
  if (whole_arrow_fits(px, py))
    restore_rect(p.pointer_background.data(), 0, screen, at, pointer_width, pointer_height, screen_width);
  else
    screen[at] = p.pointer_background[0];
}

// The keys that move the pointer: the arrows by one pixel, the digits 8 2 4 6 (the keypad's
// arrows) by five.
void move_pointer_by_key(PointerState& p, const std::string& k) {
  if (key::is_extended(k, key::up)) p.pointer_y -= 1;
  if (key::is_extended(k, key::down)) p.pointer_y += 1;
  if (key::is_extended(k, key::left)) p.pointer_x -= 1;
  if (key::is_extended(k, key::right)) p.pointer_x += 1;
  if (k == "8") p.pointer_y -= 5;
  if (k == "2") p.pointer_y += 5;
  if (k == "4") p.pointer_x -= 5;
  if (k == "6") p.pointer_x += 5;
  clamp_pointer(p);
}

// Waits until the pointer moved, a button was pressed or a key was typed. A move leaves the event
// empty; the caller redraws the pointer and waits again.
void wait_for_event(Ui ui, int px, int py, InputEvent& event) {
  PointerState& p = ui.pointer;
  Keyboard& keyboard = ui.machine.keyboard;
  Mouse& mouse = ui.machine.mouse;
  for (;;) {
    const std::string k = upper_key(keyboard.read_key());

    if (k.empty()) {
      if (ui.takes_drops) {
        event.dropped_file = ui.machine.display.take_dropped_file();
        if (!event.dropped_file.empty()) return;
      }
      if (ui.watches_folder && ui.machine.files.take_outside_change()) {
        event.folder_changed = true;
        return;
      }
      if (!p.has_mouse) continue;
      mouse.read_position(p.pointer_x, p.pointer_y);
      if (p.pointer_x != px || p.pointer_y != py) return;
      if (mouse.read_press_count(0) > 0) {
        event.button = 1;
        return;
      }
      if (mouse.read_press_count(1) != 0) {
        event.button = 2;
        return;
      }
      event.wheel = mouse.read_wheel();
      if (event.wheel != 0) return;
      continue;
    }

    move_pointer_by_key(p, k);
    if (key::is_extended(k, key::insert)) event.button = 1;
    if (key::is_extended(k, key::del)) event.button = 2;
    if (k == std::string(1, key::escape)) event.button = 3;
    if ((k[0] >= 'A' && k[0] <= 'Z') || is_undo_key(k) || is_page_key(k)) {
      event.button = 0;
      event.key = k;
      return;
    }
    // The driver follows the keys, so the next mouse reading goes on from where they left it.
    if (p.has_mouse) mouse.set_position(p.pointer_x, p.pointer_y);
    return;
  }
}

}  // namespace

InputEvent poll_input(Ui ui) {
  PointerState& p = ui.pointer;
  Mouse& mouse = ui.machine.mouse;
  uint8_t* screen = ui.machine.display.frame_buffer();
  clamp_pointer(p);
  InputEvent event;
  // Only presses made from now on count.
  if (p.has_mouse) {
    mouse.read_press_count(0);
    mouse.read_press_count(1);
    mouse.read_wheel();
  }
  event.button = 0;
  if (p.has_mouse) {
    mouse.set_horizontal_range(p.pointer_min_x, p.pointer_max_x);
    mouse.set_vertical_range(p.pointer_min_y, p.pointer_max_y);
  }
  for (;;) {
    const int px = p.pointer_x, py = p.pointer_y;
    draw_pointer(screen, p, px, py);
    wait_for_event(ui, px, py, event);
    // The pointer is redrawn just after a retrace so that it never flickers half drawn.
    ui.machine.display.wait_retrace();
    erase_pointer(screen, p, px, py);
    if (event.any()) return event;
  }
}

int set_typematic(Machine& machine) { return machine.keyboard.set_typematic(); }

}  // namespace nw
