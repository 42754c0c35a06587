#pragma once
#include <functional>
#include <string>

namespace nw {

// Key strings as the DOS key reader gave them: empty when no key waits, one character, or a zero
// byte followed by the scan code of an extended key.
namespace key {
inline constexpr char escape = 27, enter = 13, backspace = 8;
// Ctrl+Z and Ctrl+Y as the key reader gives them; a desktop's Ctrl+Shift+Z is Ctrl+Y too.
inline constexpr char undo = 26, redo = 25;
inline constexpr unsigned char up = 72, down = 80, left = 75, right = 77, insert = 82, del = 83;
inline constexpr unsigned char home = 71, end = 79, page_up = 73, page_down = 81;
inline constexpr unsigned char f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66,
                               f9 = 67, f10 = 68, f11 = 133, f12 = 134;
// The pattern editor's block keys. Ctrl with a letter is the letter's control character, and Ctrl
// with the cursor keys has its own scan code, as a BIOS reports them.
inline constexpr char select_all = 1, copy = 3, paste = 22, cut = 24;  // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X
inline constexpr unsigned char ctrl_up = 141, ctrl_down = 145, ctrl_left = 115, ctrl_right = 116,
                               ctrl_page_up = 132, ctrl_page_down = 118;
// A BIOS gives Shift with a cursor key the plain key's code (only its shift flags tell them
// apart), so these are codes of our own, above the last one a BIOS gives (166, Alt+keypad Enter).
inline constexpr unsigned char shift_up = 176, shift_down = 177, shift_left = 178, shift_right = 179,
                               shift_page_up = 180, shift_page_down = 181;
// Shift with F1 and F2, as a BIOS reports them.
inline constexpr unsigned char shift_f1 = 84, shift_f2 = 85;
inline std::string extended(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline bool is_extended(const std::string& k, unsigned char scan) {
  return k.size() == 2 && k[0] == '\0' && static_cast<unsigned char>(k[1]) == scan;
}
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Non-blocking. A caller that busy-polls costs nothing: a backend may block until input or the
  // next frame when it is asked again without anything having happened in between.
  virtual std::string read_key() = 0;
  // Fastest key repeat; 0 on success, 1 when the keyboard did not acknowledge.
  virtual int set_typematic() = 0;
  // Run each time the key reader is asked, before it looks for a key: every screen of the program
  // waits for input there, so the program's background chores (the autosave) go on whichever
  // screen is up. The task must not read keys itself.
  virtual void set_idle_task(std::function<void()> task) { (void)task; }
};

}  // namespace nw
