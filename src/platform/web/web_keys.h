#pragma once
#include <string>
#include <string_view>

namespace nw {

// The modifier keys held with a browser key press (KeyboardEvent's flags; Num Lock from
// getModifierState).
struct WebModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool num_lock = true;
};

// What a browser key press gives the DOS key reader, from the event's `code` (the key's place,
// "Numpad2") and `key` (what the layout puts on it: "ArrowUp", "a", "é"). The same keys as the
// desktop window: extended keys as a zero byte and the scan code, Ctrl with the block letters,
// typed characters in code page 437. Empty for a press the reader never saw (a lone Shift, a
// character the code page lacks, Ctrl with a letter the program does not use): the page then
// leaves it to the browser.
std::string web_key_string(std::string_view code, std::string_view key, const WebModifiers& mods);

}  // namespace nw
