#pragma once
// The song the audio tests of the play screens play, typed by hand in the real program and set up
// in memory for the headless one, and the measurement of what it sounds like: where the notes
// start and the pitch of the first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nw::test {

// One track, instrument 1 with the voice the FM voice editor gives an instrument switched on.
// Notes on rows 0, 4 and 8; rows 2 and 6 turn the carrier down fully (5 3F), so that every note
// starts out of near silence and its start can be found to the sample.
struct TypedCell {
  int row;
  uint8_t note, instrument, effect, parameter;
};
inline constexpr std::array<TypedCell, 5> typed_song = {{{0, 0x41, 1, 0, 0},
                                                         {2, 0, 0, 5, 0x3F},
                                                         {4, 0x45, 1, 0, 0},
                                                         {6, 0, 0, 5, 0x3F},
                                                         {8, 0x48, 1, 0, 0}}};
inline constexpr std::array<uint8_t, 13> fm_editor_default_voice = {2,    0x01, 0x10, 0xF0, 0x77, 0x00, 0x00,
                                                                     0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};

// Where the last stretch of sound in a recording (the song, after the editing and the pause before
// P) has its note starts, and the pitch of its first note.
struct PlayedSong {
  size_t start = 0, end = 0;   // first and last loud sample of the song
  std::vector<size_t> onsets;  // samples where a note rises out of silence
  double first_pitch_hz = 0;
};

// `mono`: one side of the recording. Quiet is below 2 % of the loudest sample; the song is the
// sound after the last quiet stretch of at least `pause_seconds`.
PlayedSong measure_played_song(const std::vector<double>& mono, double sample_rate, double pause_seconds);

// What went wrong, one line each; empty when the notes start at their rows within
// `tolerance_frames` and the first sounds at the chip's pitch within 0.5 %.
std::vector<std::string> check_played_song(const PlayedSong& song, double sample_rate, int ticks_per_row,
                                           uint16_t timer_divisor, size_t tolerance_frames);

}  // namespace nw::test
