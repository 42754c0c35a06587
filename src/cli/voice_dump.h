#pragma once
#include <string>

#include "files/voice_files.h"

namespace nw {

// An instrument file as diffable text: its format and voice count, then each voice in the file's
// order, numbered from 1, with its name and the 13 bytes an instrument record would hold, as the
// song dump shows a song's instruments.
std::string dump_voices(const VoiceSet& set);

}  // namespace nw
