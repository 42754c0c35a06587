#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/song_parse.h"
#include "song/session.h"

namespace nw {

// What a recovery copy keeps besides the song: the session values to go on where the work stopped,
// and the file the song belongs to.
struct RecoveryState {
  int device_choice = 0, voices = 1, position = 0, current_pattern = 0, current_instrument = 0, current_octave = 0;
  uint16_t marked_track = 0;
  std::string song_file_name;  // the title's file name, empty for a song never saved
  std::string song_file_base;  // the name the FILES BOX offers next
  bool operator==(const RecoveryState&) const = default;
};

RecoveryState recovery_state_of(const Session& session, const std::string& file_name, const std::string& file_base);
// The session values of a state put into the session (the comfort settings stay as they are).
void restore_session(const RecoveryState& state, Session& session);

// The song's name as the NAME field holds it, without the spaces that pad it: how the recovery box
// and --recover-list name a song that has no file yet.
std::string song_title(const Song& song);

// A recovery copy is the song file as SAVE NWT writes it, so a copy kept aside loads with LOAD NWT
// as it is, followed by the session values as text and a footer that guards the whole:
//
//   0      the song as an NWT file, n bytes
//   n      "NOTEWRIGHT RECOVERY 1\n", then "key=value\n" lines
//   end-28 "NWRECOVER " n as 8 hex digits, " ", CRC-32 of bytes 0..end-29 as 8 hex digits, "\n"
//
// The writer refuses what SAVE NWT refuses (nothing open, values out of range): `error` says why.
FileImage write_recovery(const Song& song, const RecoveryState& state);

// The song and state a copy holds. A copy cut short, changed by a single byte, or holding values
// the program cannot take gives no song and the reason: it is never loaded half.
SongParse parse_recovery(std::span<const uint8_t> file, Song& song, RecoveryState& state);

}  // namespace nw
