#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace nw {
namespace {

WebModifiers with(bool shift, bool ctrl, bool alt = false, bool num_lock = true) {
  return WebModifiers{shift, ctrl, alt, false, num_lock};
}

TEST(WebKeys, BrowserKeysBecomeTheDesktopsKeyStrings) {
  struct Case {
    const char* code;
    const char* key;
    WebModifiers mods;
    std::string expected;
  };
  const WebModifiers none{};
  const WebModifiers num_lock_off = with(false, false, false, false);
  const std::vector<Case> cases = {
      {"ArrowUp", "ArrowUp", none, key::extended(key::up)},
      {"ArrowDown", "ArrowDown", none, key::extended(key::down)},
      {"ArrowLeft", "ArrowLeft", none, key::extended(key::left)},
      {"ArrowRight", "ArrowRight", none, key::extended(key::right)},
      {"Insert", "Insert", none, key::extended(key::insert)},
      {"Delete", "Delete", none, key::extended(key::del)},
      {"Home", "Home", none, key::extended(key::home)},
      {"End", "End", none, key::extended(key::end)},
      {"F1", "F1", none, key::extended(key::f1)},
      {"F10", "F10", none, key::extended(key::f10)},
      {"F11", "F11", none, key::extended(key::f11)},
      {"F12", "F12", none, key::extended(key::f12)},
      {"Escape", "Escape", none, "\x1b"},
      {"Enter", "Enter", none, "\r"},
      {"NumpadEnter", "Enter", none, "\r"},
      {"Backspace", "Backspace", none, "\b"},
      {"Tab", "Tab", none, "\t"},
      // Typed characters, in code page 437 whatever the layout.
      {"KeyE", "e", none, "e"},
      {"KeyE", "E", with(true, false), "E"},
      {"Digit2", "é", none, "\x82"},
      {"Space", " ", none, " "},
      {"KeyQ", "@", with(false, true, true), "@"},  // AltGr reaches a page as Ctrl and Alt
      {"KeyQ", "€", none, ""},                       // not in the code page
      // The keypad by place: digits with Num Lock on, the cursor keys beside them with it off.
      {"Numpad8", "8", none, "8"},
      {"Numpad0", "0", none, "0"},
      {"Numpad8", "ArrowUp", num_lock_off, key::extended(key::up)},
      {"Numpad2", "ArrowDown", num_lock_off, key::extended(key::down)},
      {"Numpad0", "Insert", num_lock_off, key::extended(key::insert)},
      {"NumpadDecimal", "Delete", num_lock_off, key::extended(key::del)},
      {"Numpad9", "PageUp", num_lock_off, key::extended(key::page_up)},
      // Undo, redo and the block keys by the letter on the key.
      {"KeyZ", "z", with(false, true), std::string(1, key::undo)},
      {"KeyW", "z", with(false, true), std::string(1, key::undo)},  // AZERTY's Z
      {"KeyZ", "Z", with(true, true), std::string(1, key::redo)},
      {"KeyY", "y", with(false, true), std::string(1, key::redo)},
      {"KeyA", "a", with(false, true), std::string(1, key::select_all)},
      {"KeyC", "c", with(false, true), std::string(1, key::copy)},
      {"KeyV", "v", with(false, true), std::string(1, key::paste)},
      {"KeyX", "x", with(false, true), std::string(1, key::cut)},
      {"KeyR", "r", with(false, true), ""},  // left to the browser
      // Ctrl wins over Shift on the cursor keys, as on a BIOS.
      {"ArrowUp", "ArrowUp", with(false, true), key::extended(key::ctrl_up)},
      {"ArrowUp", "ArrowUp", with(true, false), key::extended(key::shift_up)},
      {"ArrowLeft", "ArrowLeft", with(true, true), key::extended(key::ctrl_left)},
      {"PageDown", "PageDown", with(true, false), key::extended(key::shift_page_down)},
      {"PageUp", "PageUp", with(false, true), key::extended(key::ctrl_page_up)},
      // Keys the reader never saw.
      {"ShiftLeft", "Shift", with(true, false), ""},
      {"CapsLock", "CapsLock", none, ""},
      {"Quote", "Dead", none, ""},
      {"F13", "F13", none, ""},
      {"KeyE", "e", WebModifiers{false, false, false, true, true}, ""},  // Meta: the system's
  };
  for (const Case& c : cases)
    EXPECT_EQ(web_key_string(c.code, c.key, c.mods), c.expected) << c.code << " " << c.key;
}

}  // namespace
}  // namespace nw
