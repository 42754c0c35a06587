#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "playback/note_tables.h"

namespace nw::test {

// A cell of a module to make: the song's note number (written as its Amiga period) and instrument.
struct ModuleNote {
  int pattern, row, channel;
  uint8_t note;
  uint8_t instrument;
};

// A module as a tracker writes it: "TEST MODULE", samples named SAMPLE 1..31, two patterns
// played in order 0 1, the given notes, no sample data.
inline std::vector<uint8_t> make_module(const std::vector<ModuleNote>& notes) {
  std::vector<uint8_t> bytes(1084 + 2 * 1024, 0);
  const auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), bytes.begin() + at); };
  put(0, "TEST MODULE");
  for (int k = 1; k <= 31; ++k) put(20 + 30 * static_cast<size_t>(k - 1), "SAMPLE " + std::to_string(k));
  bytes[950] = 2;
  bytes[952] = 0;
  bytes[953] = 1;
  put(1080, "M.K.");
  for (const ModuleNote& n : notes) {
    const uint16_t period = period_of_note(n.note);
    const size_t at = 1084 + static_cast<size_t>(n.pattern) * 1024 + static_cast<size_t>(n.row) * 16 + n.channel * 4;
    bytes[at] = static_cast<uint8_t>((n.instrument & 0xF0) | (period >> 8));
    bytes[at + 1] = static_cast<uint8_t>(period & 0xFF);
    bytes[at + 2] = static_cast<uint8_t>((n.instrument & 0x0F) << 4);
  }
  return bytes;
}

}  // namespace nw::test
