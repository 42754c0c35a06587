#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace nw {
namespace {

SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  k.mod = mod;
  return k;
}

TEST(SdlKeys, KeysBecomeDosKeyStrings) {
  struct Case {
    SDL_Keysym key;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {keysym(SDLK_UP, SDL_SCANCODE_UP), key::extended(72)},
      {keysym(SDLK_DOWN, SDL_SCANCODE_DOWN), key::extended(80)},
      {keysym(SDLK_LEFT, SDL_SCANCODE_LEFT), key::extended(75)},
      {keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT), key::extended(77)},
      {keysym(SDLK_INSERT, SDL_SCANCODE_INSERT), key::extended(82)},
      {keysym(SDLK_DELETE, SDL_SCANCODE_DELETE), key::extended(83)},
      {keysym(SDLK_F1, SDL_SCANCODE_F1), key::extended(59)},
      {keysym(SDLK_F8, SDL_SCANCODE_F8), key::extended(66)},
      {keysym(SDLK_F10, SDL_SCANCODE_F10), key::extended(68)},
      {keysym(SDLK_F11, SDL_SCANCODE_F11), key::extended(133)},
      {keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), "\x1b"},
      {keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), "\r"},
      {keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), "\r"},
      {keysym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), "\b"},
      // The keypad's 8 2 4 6 are digits with Num Lock on and arrows with it off, as on a PC.
      {keysym(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), "8"},
      {keysym(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM), "2"},
      {keysym(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM), "4"},
      {keysym(SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NUM), "6"},
      {keysym(SDLK_UP, SDL_SCANCODE_KP_8), key::extended(72)},
      {keysym(SDLK_KP_2, SDL_SCANCODE_KP_2), key::extended(80)},
      {keysym(SDLK_KP_4, SDL_SCANCODE_KP_4), key::extended(75)},
      {keysym(SDLK_KP_6, SDL_SCANCODE_KP_6), key::extended(77)},
      // The other keypad keys are Insert, Delete, ... with Num Lock off, and type with it on.
      {keysym(SDLK_KP_0, SDL_SCANCODE_KP_0), key::extended(82)},
      {keysym(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), key::extended(83)},
      {keysym(SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM), ""},
      // Undo and redo by the letter on the key, whatever the layout.
      {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL), "\x1a"},
      {keysym(SDLK_z, SDL_SCANCODE_W, KMOD_RCTRL), "\x1a"},  // AZERTY's Z key
      {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT), "\x19"},
      {keysym(SDLK_y, SDL_SCANCODE_Y, KMOD_LCTRL), "\x19"},
      {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LALT), ""},  // AltGr on some layouts
      // The pattern editor's block keys: Ctrl with a letter by the letter on the key, Ctrl with
      // the cursor keys as a BIOS codes them, Shift with them as our own codes.
      {keysym(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), "\x01"},
      {keysym(SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL), "\x01"},  // AZERTY's A key
      {keysym(SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL), "\x03"},
      {keysym(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL), "\x16"},
      {keysym(SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL), "\x18"},
      {keysym(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LALT), ""},
      {keysym(SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL), key::extended(141)},
      {keysym(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_RCTRL), key::extended(145)},
      {keysym(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL), key::extended(115)},
      {keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL), key::extended(116)},
      {keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL), key::extended(132)},
      {keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL), key::extended(118)},
      {keysym(SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL | KMOD_LSHIFT), key::extended(141)},
      {keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), key::extended(73)},
      {keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), key::extended(81)},
      {keysym(SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT), key::extended(key::shift_up)},
      {keysym(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_RSHIFT), key::extended(key::shift_down)},
      {keysym(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT), key::extended(key::shift_left)},
      {keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LSHIFT), key::extended(key::shift_right)},
      {keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LSHIFT), key::extended(key::shift_page_up)},
      {keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LSHIFT), key::extended(key::shift_page_down)},
      // Shift+F1 and Shift+F2 as a BIOS gives them.
      {keysym(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT), key::extended(84)},
      {keysym(SDLK_F2, SDL_SCANCODE_F2, KMOD_RSHIFT), key::extended(85)},
      // Keys that type a character give it through text input.
      {keysym(SDLK_a, SDL_SCANCODE_A), ""},
      {keysym(SDLK_q, SDL_SCANCODE_A), ""},  // AZERTY's A key
      {keysym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(key_string_for(c.key), c.expected) << SDL_GetKeyName(c.key.sym);
}

TEST(SdlKeys, OnlyKeypadDigitsTypedWithNumLockDropTheirTextInput) {
  EXPECT_TRUE(is_keypad_digit(keysym(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM)));
  EXPECT_FALSE(is_keypad_digit(keysym(SDLK_UP, SDL_SCANCODE_KP_8)));  // an arrow types nothing
  EXPECT_FALSE(is_keypad_digit(keysym(SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM)));  // its text is the key
}

TEST(SdlKeys, TypedTextBecomesCodePage437) {
  EXPECT_EQ(text_to_codepage("Song 1!"), "Song 1!");
  EXPECT_EQ(text_to_codepage("é"), "\x82");
  EXPECT_EQ(text_to_codepage("à°ü"), "\x85\xF8\x81");
  EXPECT_EQ(text_to_codepage("€"), "");           // not in the code page
  EXPECT_EQ(text_to_codepage("a\x80z"), "az");    // a stray continuation byte
  EXPECT_EQ(text_to_codepage("a\xC3"), "a");      // a cut sequence
  EXPECT_EQ(text_to_codepage("\xF0\x9F\x8E\xB5"), "");  // a note symbol beyond the code page
}

}  // namespace
}  // namespace nw
