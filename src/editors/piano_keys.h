#pragma once
#include <string>

namespace nw {

// One octave of piano keys. Semitones 1 and 2 each have two keys so that the same physical keys give
// the same notes on AZERTY and QWERTY keyboards. The key is taken upper-cased.
inline int piano_semitone(const std::string& key) {
  if (key.size() != 1) return 0;
  switch (key[0]) {
    case 'Q': case 'A': return 1;
    case 'Z': case 'W': return 2;
    case 'S': return 3;
    case 'E': return 4;
    case 'D': return 5;
    case 'F': return 6;
    case 'T': return 7;
    case 'G': return 8;
    case 'Y': return 9;
    case 'H': return 10;
    case 'U': return 11;
    case 'J': return 12;
    default: return 0;
  }
}

// Upper-cases the letters a..z of a key string, as the editors read keys. An extended key's scan
// code is left as it is: Ctrl+Page Down (118) is no 'v' to become Shift+F3 (86).
inline std::string upper_key(std::string key) {
  if (key.size() == 2 && key[0] == '\0') return key;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

}  // namespace nw
