#pragma once
#include <string>
#include <string_view>

namespace nw {

// Capitals for a..z, every other byte as it is: the screen's font and DOS file names know only
// capitals, and a character of the code page's upper half (AZERTY's é is 130) must come through
// untouched whatever the host's locale says.
constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_case(c);
  return out;
}

// A key string as the screens read keys: a typed letter in capitals. An extended key's scan code
// is left as it is: Ctrl+Left (115) is no 's' to become Delete (83), nor Ctrl+Page Down (118) a 'v'
// to become Shift+F3 (86).
inline std::string upper_key(std::string key) {
  if (key.size() == 2 && key[0] == '\0') return key;
  return upper_case(key);
}

}  // namespace nw
