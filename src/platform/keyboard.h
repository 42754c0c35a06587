#pragma once
#include <string>

namespace nw {

// Key strings as the DOS key reader gave them: empty when no key waits, one character, or a zero
// byte followed by the scan code of an extended key.
namespace key {
inline constexpr char escape = 27, enter = 13, backspace = 8;
// Ctrl+Z and Ctrl+Y as the key reader gives them; a desktop's Ctrl+Shift+Z is Ctrl+Y too.
inline constexpr char undo = 26, redo = 25;
inline constexpr unsigned char up = 72, down = 80, left = 75, right = 77, insert = 82, del = 83;
inline constexpr unsigned char f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66,
                               f9 = 67, f10 = 68, f11 = 133, f12 = 134;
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
};

}  // namespace nw
