#pragma once
#include <cstdint>

namespace nw {

struct Program;

// The editors play each note the user enters at once, while no player runs: on the PC speaker as
// a short beep the editor waits for, or on OPL2 channel 0, where it sounds until the next preview
// or until the editor silences the channel.

inline constexpr int speaker_preview_frames = 11;

// Beeps note n (octave * 16 + semitone) on the speaker for 11 frames, timed by the retrace, and
// returns when the beep is over.
void preview_on_speaker(Program& program, int note);

// Strikes note n on FM channel 0: the chip is prepared (which also keys off the previous preview),
// `voice` is loaded into channel 0 when given (the 13-byte fm_voice, type byte first; nullptr
// keeps the voice the channel has), and the note is keyed on at its frequency. Does not wait.
void preview_on_fm(Program& program, int note, const uint8_t* voice);

// Ends an FM preview: channel 0 keyed off and its carrier at full attenuation.
void silence_fm_preview(Program& program);

}  // namespace nw
