#pragma once
#include <vector>

#include "song/song.h"

namespace nw {

// The instruments that notes of the played positions strike and that have no FM voice: on the FM
// chip they sound nothing (a note without an instrument keeps its channel's voice and is not one).
// `silent_records` are those of them that have an InstrumentRecord (1..64) to put a voice in.
struct SilentInstruments {
  int used = 0, silent = 0;
  std::vector<int> silent_records;
};
SilentInstruments silent_instruments(const Song& song);

// What the STATUS line says after a load that leaves instruments silent ("3 INSTRUMENTS HAVE NO
// VOICE AND STAY SILENT - V GIVES THEM VOICES"), or an empty text when none is.
std::string silent_instruments_notice(const Song& song);

}  // namespace nw
