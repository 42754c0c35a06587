#include "platform/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/codepage.h"
#include "platform/keyboard.h"

namespace nw {
namespace {

// The keypad by position, as a PC keyboard gives it: digits with Num Lock on (typed), the cursor
// keys printed beside them with Num Lock off.
std::string keypad_key(std::string_view code, const WebModifiers& mods) {
  constexpr std::array<std::pair<std::string_view, unsigned char>, 10> cursor_keys{{
      {"Numpad2", key::down}, {"Numpad4", key::left}, {"Numpad6", key::right}, {"Numpad8", key::up},
      {"Numpad0", key::insert}, {"NumpadDecimal", key::del}, {"Numpad7", key::home}, {"Numpad1", key::end},
      {"Numpad9", key::page_up}, {"Numpad3", key::page_down},
  }};
  if (code == "NumpadEnter") return std::string(1, key::enter);
  if (mods.num_lock) return {};
  for (const auto& [name, scan] : cursor_keys)
    if (code == name) return key::extended(scan);
  return {};
}

std::string function_key(std::string_view key_name) {
  constexpr std::array<unsigned char, 12> scans{key::f1, key::f2, key::f3, key::f4,  key::f5,  key::f6,
                                                key::f7, key::f8, key::f9, key::f10, key::f11, key::f12};
  if (key_name.size() < 2 || key_name.size() > 3 || key_name[0] != 'F') return {};
  int n = 0;
  for (char c : key_name.substr(1)) {
    if (c < '0' || c > '9') return {};
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12) return {};
  return key::extended(scans[static_cast<size_t>(n - 1)]);
}

// Undo, redo and the block keys, by the letter the layout puts on the key.
std::string control_letter(char letter, bool shift) {
  switch (letter) {
    case 'z': return std::string(1, shift ? key::redo : key::undo);
    case 'y': return std::string(1, key::redo);
    case 'a': return std::string(1, key::select_all);
    case 'c': return std::string(1, key::copy);
    case 'v': return std::string(1, key::paste);
    case 'x': return std::string(1, key::cut);
    default: return {};
  }
}

std::string named_key(std::string_view name, const WebModifiers& mods) {
  // The cursor keys with Ctrl (which wins over Shift, as on a BIOS) or Shift.
  const auto cursor_key = [&](unsigned char plain, unsigned char with_ctrl, unsigned char with_shift) {
    return key::extended(mods.ctrl ? with_ctrl : mods.shift ? with_shift : plain);
  };
  if (name == "ArrowUp") return cursor_key(key::up, key::ctrl_up, key::shift_up);
  if (name == "ArrowDown") return cursor_key(key::down, key::ctrl_down, key::shift_down);
  if (name == "ArrowLeft") return cursor_key(key::left, key::ctrl_left, key::shift_left);
  if (name == "ArrowRight") return cursor_key(key::right, key::ctrl_right, key::shift_right);
  if (name == "PageUp") return cursor_key(key::page_up, key::ctrl_page_up, key::shift_page_up);
  if (name == "PageDown") return cursor_key(key::page_down, key::ctrl_page_down, key::shift_page_down);
  if (name == "Insert") return key::extended(key::insert);
  if (name == "Delete") return key::extended(key::del);
  if (name == "Home") return key::extended(key::home);
  if (name == "End") return key::extended(key::end);
  if (name == "Escape") return std::string(1, key::escape);
  if (name == "Enter") return std::string(1, key::enter);
  if (name == "Backspace") return std::string(1, key::backspace);
  if (name == "Tab") return "\t";
  return function_key(name);
}

// One character (one UTF-8 sequence) rather than a key name such as "Shift" or "Dead".
bool is_one_character(std::string_view key_name) {
  if (key_name.empty()) return false;
  const auto lead = static_cast<unsigned char>(key_name[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return key_name.size() == length;
}

}  // namespace

std::string web_key_string(std::string_view code, std::string_view key_name, const WebModifiers& mods) {
  if (code.starts_with("Numpad")) {
    std::string k = keypad_key(code, mods);
    if (!k.empty()) return k;
  }
  if (mods.meta) return {};
  // AltGr reaches a page as Ctrl and Alt together; its character is typed, as the desktop's is.
  const bool control = mods.ctrl && !mods.alt;
  if (control && key_name.size() == 1) {
    char letter = key_name[0];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    return control_letter(letter, mods.shift);
  }
  std::string k = named_key(key_name, mods);
  if (!k.empty() || control || !is_one_character(key_name)) return k;
  return text_to_codepage(std::string(key_name).c_str());
}

}  // namespace nw
