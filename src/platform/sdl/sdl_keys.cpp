#include "platform/sdl/sdl_keys.h"

#include "platform/keyboard.h"

namespace nw {

bool is_keypad_digit(const SDL_Keysym& keysym) {
  if ((keysym.mod & KMOD_NUM) == 0) return false;
  switch (keysym.scancode) {
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_KP_8: return true;
    default: return false;
  }
}

std::string key_string_for(const SDL_Keysym& keysym) {
  const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
  // The keypad by position, as a PC keyboard gives it: digits with Num Lock on, the cursor keys
  // printed beside them with Num Lock off. The digits 2 4 6 8 are answered here rather than by
  // text input so that they reach the pointer as one key each.
  switch (keysym.scancode) {
    case SDL_SCANCODE_KP_2: return num_lock ? "2" : key::extended(key::down);
    case SDL_SCANCODE_KP_4: return num_lock ? "4" : key::extended(key::left);
    case SDL_SCANCODE_KP_6: return num_lock ? "6" : key::extended(key::right);
    case SDL_SCANCODE_KP_8: return num_lock ? "8" : key::extended(key::up);
    case SDL_SCANCODE_KP_ENTER: return std::string(1, key::enter);
    case SDL_SCANCODE_KP_0: return num_lock ? "" : key::extended(key::insert);
    case SDL_SCANCODE_KP_PERIOD: return num_lock ? "" : key::extended(key::del);
    case SDL_SCANCODE_KP_7: return num_lock ? "" : key::extended(key::home);
    case SDL_SCANCODE_KP_1: return num_lock ? "" : key::extended(key::end);
    case SDL_SCANCODE_KP_9: return num_lock ? "" : key::extended(key::page_up);
    case SDL_SCANCODE_KP_3: return num_lock ? "" : key::extended(key::page_down);
    default: break;
  }
  // Undo, redo and the block keys as a desktop has them, by the letter the layout puts on the key.
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0, shift = (keysym.mod & KMOD_SHIFT) != 0;
  if (ctrl && (keysym.mod & KMOD_ALT) == 0) {
    switch (keysym.sym) {
      case SDLK_z: return std::string(1, shift ? key::redo : key::undo);
      case SDLK_y: return std::string(1, key::redo);
      case SDLK_a: return std::string(1, key::select_all);
      case SDLK_c: return std::string(1, key::copy);
      case SDLK_v: return std::string(1, key::paste);
      case SDLK_x: return std::string(1, key::cut);
      default: break;
    }
  }
  // The cursor keys with Ctrl (which wins over Shift, as on a BIOS) or Shift.
  const auto cursor_key = [&](unsigned char plain, unsigned char with_ctrl, unsigned char with_shift) {
    return key::extended(ctrl ? with_ctrl : shift ? with_shift : plain);
  };
  switch (keysym.sym) {
    case SDLK_UP: return cursor_key(key::up, key::ctrl_up, key::shift_up);
    case SDLK_DOWN: return cursor_key(key::down, key::ctrl_down, key::shift_down);
    case SDLK_LEFT: return cursor_key(key::left, key::ctrl_left, key::shift_left);
    case SDLK_RIGHT: return cursor_key(key::right, key::ctrl_right, key::shift_right);
    case SDLK_PAGEUP: return cursor_key(key::page_up, key::ctrl_page_up, key::shift_page_up);
    case SDLK_PAGEDOWN: return cursor_key(key::page_down, key::ctrl_page_down, key::shift_page_down);
    case SDLK_INSERT: return key::extended(key::insert);
    case SDLK_DELETE: return key::extended(key::del);
    case SDLK_HOME: return key::extended(key::home);
    case SDLK_END: return key::extended(key::end);
    case SDLK_F1: return key::extended(shift ? key::shift_f1 : key::f1);
    case SDLK_F2: return key::extended(shift ? key::shift_f2 : key::f2);
    case SDLK_F3: return key::extended(key::f3);
    case SDLK_F4: return key::extended(key::f4);
    case SDLK_F5: return key::extended(key::f5);
    case SDLK_F6: return key::extended(key::f6);
    case SDLK_F7: return key::extended(key::f7);
    case SDLK_F8: return key::extended(key::f8);
    case SDLK_F9: return key::extended(key::f9);
    case SDLK_F10: return key::extended(key::f10);
    case SDLK_F11: return key::extended(key::f11);
    case SDLK_F12: return key::extended(key::f12);
    case SDLK_ESCAPE: return std::string(1, key::escape);
    case SDLK_RETURN: return std::string(1, key::enter);
    case SDLK_BACKSPACE: return std::string(1, key::backspace);
    case SDLK_TAB: return "\t";
    default: return {};
  }
}

}  // namespace nw
