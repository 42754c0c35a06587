#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "song/buffer.h"

namespace nw {

// The scalar song variables, with the values they hold when the program starts.
struct SongState {
  int active_device = 0;        // 0 no song, 1 PC speaker, 2 AdLib, 3 Sound Blaster Pro (4, 5 from a file)
  int device_choice = 0;        // DEVICE selector: 0 speaker, 1 AdLib, 2 Sound Blaster Pro
  int voices = 1;               // VOICES: voices of the song to be started
  int tracks = 0;               // tracks per pattern, 1..18 while a song is open
  int max_patterns = 0;         // 65536 div (tracks * 256)
  int pattern_count = 1;        // NUM PATT: patterns 0..pattern_count-1 exist
  int song_length = 1;          // LENGTH: positions 0..song_length-1 are played
  int position = 0;             // POSITION
  int current_pattern = 0;      // PATTERN: the order entry at position
  int restart_position = 0;     // RESTART
  int current_instrument = 0;   // INSTRUM: 0 selects the song name for the NAME field
  int current_octave = 0;       // OCTAVE used for note entry
  uint16_t timer_divisor = 0x428F;  // SPEED: reload value of the player tick timer
  uint16_t marked_track = 0;    // pattern * 256 + track, remembered by F7
  std::string status_message;   // the one pending line for the STATUS line
};

inline constexpr std::array<const char*, 3> device_labels = {"SPK", "ADL", "SBP"};
inline constexpr uint16_t default_timer_divisor = 0x428F;

// The two states of the program: no song, or a song open for one device.
inline bool song_open(const SongState& s) { return s.active_device != 0; }

// Song operations. Each keeps the invariants of the variables it touches; the step operations act
// only while a song is open (the panel tests that before calling them).
void start_song(SongState& s, int device);                      // device 1..3
void close_song(SongState& s, Buffer& pattern_store, Buffer& song_header);
void set_tracks(SongState& s, int tracks);                      // also computes max_patterns

// Returns false when the step had to be held at the last position (the pattern is then not followed).
bool position_up(SongState& s, const Buffer& song_header);
void position_down(SongState& s, const Buffer& song_header);
void length_up(SongState& s, Buffer& song_header);
void length_down(SongState& s, const Buffer& song_header);
void pattern_up(SongState& s, Buffer& song_header);
void pattern_down(SongState& s, Buffer& song_header);
void pattern_count_up(SongState& s);
void pattern_count_down(SongState& s, Buffer& pattern_store, Buffer& song_header);
void restart_up(SongState& s);
void restart_down(SongState& s);

// current_pattern := the order entry at position.
void follow_order(SongState& s, const Buffer& song_header);

}  // namespace nw
