/*
 * Renders a parsed instrument file as text: a header line with format and count, then one line per
 * voice with its name and record bytes in hex.
 */
#include "cli/voice_dump.h"

#include <cstdio>

namespace nw {

std::string dump_voices(const VoiceSet& set) {
  std::string out = "INSTRUMENT FILE " + std::string(voice_format_name(set.format)) + ", " +
                    std::to_string(set.voices.size()) + (set.voices.size() == 1 ? " VOICE\n" : " VOICES\n");
  for (size_t i = 0; i < set.voices.size(); ++i) {
    char number[24];
    // Three digits, wider past 999.
    std::snprintf(number, sizeof number, "%03zu", i + 1);
    out += "VOICE " + std::string(number) + " \"" + set.voices[i].name + "\"";
    for (uint8_t byte : set.voices[i].record) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", byte);
      out += hex;
    }
    out += "\n";
  }
  return out;
}

}  // namespace nw
