#pragma once
#include <SDL.h>

#include <string>

#include "platform/codepage.h"

namespace nw {

// What a key press gives the DOS key reader, for the keys that do not type a character: an
// extended key (a zero byte and its scan code), Escape, Enter, Backspace, Tab, and the keypad by
// Num Lock: its 2 4 6 8 are digits with it on and arrows with it off, its 0 . 7 1 9 3 Insert,
// Delete, Home, End, Page Up and Page Down with it off. Empty for keys whose character comes
// through text input, and for keys the reader never saw.
std::string key_string_for(const SDL_Keysym& keysym);

// Whether a key press is one of the keypad digits answered by key_string_for with Num Lock on (its
// text input must then be dropped).
bool is_keypad_digit(const SDL_Keysym& keysym);

}  // namespace nw
