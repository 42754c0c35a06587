#pragma once
#include <string>

#include "platform/letters.h"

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

}  // namespace nw
