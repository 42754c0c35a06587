#pragma once
#include <array>
#include <cstdint>

#include "song/song.h"
#include "song/track_mutes.h"

namespace nw {

// The editor's own values around the song: where the panel stands, what the next note is entered
// with, and which song the device buttons start. None of them is saved with a song.
struct Session {
  int device_choice = 0;        // DEVICE selector: 0 speaker, 1 AdLib, 2 Sound Blaster Pro
  int voices = 1;               // VOICES: voices of the song to be started
  int position = 0;             // POSITION
  int current_pattern = 0;      // PATTERN: the order entry at position
  int current_instrument = 0;   // INSTRUM: 0 selects the song name for the NAME field
  int current_octave = 0;       // OCTAVE used for note entry
  uint16_t marked_track = 0;    // pattern * 256 + track, remembered by F7
  // The pattern editor's comfort settings, kept in the settings file rather than in songs.
  int edit_step = 0;            // rows the cursor moves down after a note or digit; 0 stays put
  bool follow_play = false;     // the play screens show the rows being played
  TrackMutes muted_tracks;      // F9 / F10 and the play screens' digit keys; each song starts unmuted
};

inline constexpr int max_edit_step = 16;  // rows; Shift+F2 and the CONFIG box stop there

inline constexpr std::array<const char*, 3> device_labels = {"SPK", "ADL", "SBP"};

// Song operations. Each keeps the invariants of the values it touches; the step operations act
// only while a song is open (the panel tests that before calling them). Every change to the song
// goes through its edit operations.
void start_song(Song& song, const Session& session, int device);  // device 1..3
void close_song(Song& song, Session& session);

// Returns false when the step had to be held at the last position (the pattern is then not followed).
bool position_up(Session& s, const Song& song);
void position_down(Session& s, const Song& song);
void length_up(Song& song);
void length_down(Session& s, Song& song);
void pattern_up(Session& s, Song& song);
void pattern_down(Session& s, Song& song);
void pattern_count_up(Song& song);
void pattern_count_down(Session& s, Song& song);
void restart_up(Song& song);
void restart_down(Song& song);

// current_pattern := the order entry at position.
void follow_order(Session& s, const Song& song);

}  // namespace nw
