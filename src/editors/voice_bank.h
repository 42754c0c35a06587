#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace nw {

struct Program;

// The built-in General MIDI bank: Freedoom's GENMIDI lump (Debian's freedoom package, BSD licence).
// Reads it from the WAD at `wad_path` into program.voice_bank; a missing or unreadable WAD leaves
// the bank empty and voice_bank_status saying so, for the bank commands to show.
void load_voice_bank(Program& program, const std::string& wad_path);
// The line the bank commands show while there is no bank.
inline constexpr const char* voice_bank_missing = "ERROR: NO VOICE BANK - INSTALL FREEDOOM FOR ITS GENMIDI!";

// Keeps what the module file's samples sound like, and the pace the module was written at, for V
// to choose voices by while the song is the one loaded from it.
void remember_module_samples(Program& program, std::span<const uint8_t> module_file);

// Main screen V: every instrument that the song's notes play and that has no voice gets one from
// the bank, all in one undo step: after LOAD MOD chosen by its sample (and the song then ticks at
// the module's own pace), otherwise by its name, else General MIDI's piano. The STATUS line says
// how many got voices, and for how many the bank had none. A named instrument keeps its name.
// Returns how many got voices.
int give_silent_instruments_voices(Program& program);

}  // namespace nw
