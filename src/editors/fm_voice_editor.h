#pragma once

namespace nw {

struct Program;

// The INSTRUMEN screen: edits bytes 0..12 of InstrumentRecord `instrument` (1..64) with the mouse
// on the panel pasted over screen rows 119..199, and plays the voice from the piano keys in its
// test mode. Returns when EXIT is clicked, with the main screen's rows put back.
void edit_fm_voice(Program& program, int instrument);

// The INSTRUMEN menu command: it needs an FM song (AdLib or SB Pro) and an instrument, since
// instrument 0 stands for the song name. It edits current_instrument and leaves it as it is.
bool fm_voice_editor_available(const Program& program);
void edit_current_fm_voice(Program& program);

}  // namespace nw
