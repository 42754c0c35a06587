#pragma once
#include <string>

namespace nw {

struct Program;

// The FM voice editor's commands on whole voices. Each that changes the instrument (1..64) does
// it in one undo step, putting the voice and its name in, and returns true; the STATUS line says
// what happened or why nothing did.

// L: a voice from an instrument file chosen in the FILES BOX (SBI listed; a typed name of any
// kind the program reads); from a bank, the voice picked from its list in the same box.
bool load_voice_from_file(Program& program, int instrument);
// S: the instrument's voice as an SBI file named in the FILES BOX.
bool save_voice_to_file(Program& program, int instrument);
// Page Down (+1) / Page Up (-1): the next or previous voice of the built-in bank, wrapping round
// at its ends, struck as a short C-4 on FM channel 0 for the user to hear.
bool step_bank_voice(Program& program, int instrument, int step);

// What a typed name asks for: the FILES BOX adds the mask's extension to a typed name, so
// "GENMIDI.OP2" comes back as "GENMIDI.OP2.SBI"; the name as typed is the file meant.
std::string voice_file_asked(const std::string& name);

inline constexpr int bank_preview_note = 4 * 16 + 1;  // C of octave 4
inline constexpr int bank_preview_frames = 20;        // about 0.3 s at 70 frames a second

}  // namespace nw
