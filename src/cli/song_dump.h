#pragma once
#include <string>

namespace nw {

struct Program;

// A cell as the pattern editor shows it: "C#4 1F F02" (note and octave, instrument, effect and
// parameter); "---" for no note, the instrument's high digit blank below 16, "?" for a semitone
// that has no name.
std::string cell_text(uint8_t note, uint8_t instrument, uint8_t effect, uint8_t parameter);

// The open song as diffable text: header values, order list, the instruments that have a name or an
// FM voice, then every pattern row by row.
std::string dump_song(Program& program);

}  // namespace nw
