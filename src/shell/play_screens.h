#pragma once

namespace nw {

struct Program;

// The song-play screen: plays the song from POSITION until Escape, flashing the channel bars, and
// leaves `position` where playing stopped. A speaker song sounds on the speaker; every other song
// on the FM chip, an SB Pro song in stereo on the two chips.
//
// On both screens the keys 1..9 and 0 mute and unmute tracks 1..10 (the session's mutes, which
// both play with), and F turns follow play on and off. Nothing is drawn but the moving bars unless
// follow play is on: then the pattern area shows the rows being played.
void play_song_screen(Program& program);

// The pattern-play screen: plays the pattern at POSITION through the FM chip, whatever the device,
// and stops by itself as soon as the player moves to another position (the end of the pattern,
// or a C, F00 or F01 leading elsewhere); Escape stops it sooner. `position` is left unchanged.
void play_pattern_screen(Program& program);

}  // namespace nw
