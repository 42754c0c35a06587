/*
 * Steps the panel's song variables (position, length, pattern, pattern count, restart) within
 * their bounds. Where a step changes which pattern a position plays, it writes that into the order
 * list. position is kept below song_length, and follow_order makes current_pattern the order entry
 * at position. The pattern count is clamped against max_patterns, which set_tracks derives from
 * the track count.
 */
#include "song/song_state.h"

#include <algorithm>

#include "song/song_layout.h"

namespace nw {

void set_tracks(SongState& s, int tracks) {
  s.tracks = tracks;
  s.max_patterns = max_patterns_for(tracks);
}

void start_song(SongState& s, int device) {
  s.active_device = device;
  // DEVICE alone decides the doubling, whichever device button was pressed.
  set_tracks(s, s.device_choice == 2 ? s.voices * 2 : s.voices);
}

// Clears only the song's variables and stores; DEVICE, VOICES, the instrument and the octave stay
// as chosen.
void close_song(SongState& s, Buffer& pattern_store, Buffer& song_header) {
  s.active_device = 0;
  pattern_store.fill(0);
  song_header.fill(0);
  s.position = 0;
  s.song_length = 1;
  s.current_pattern = 0;
  s.pattern_count = 1;
  s.restart_position = 0;
  s.marked_track = 0;
  s.timer_divisor = default_timer_divisor;
}

void follow_order(SongState& s, const Buffer& song_header) {
  s.current_pattern = order_entry(song_header, s.position);
}

bool position_up(SongState& s, const Buffer& song_header) {
  const int wanted = std::min(s.position + 1, 255);
  // Example: with length 3 at position 2, wanted is 3, which exceeds 2, so position stays 2 and
  // false is returned without following the pattern.
  if (wanted > s.song_length - 1) {
    s.position = s.song_length - 1;
    return false;
  }
  s.position = wanted;
  follow_order(s, song_header);
  return true;
}

void position_down(SongState& s, const Buffer& song_header) {
  s.position = std::max(s.position - 1, 0);
  follow_order(s, song_header);
}

void length_up(SongState& s, Buffer& song_header) {
  s.song_length = std::min(s.song_length + 1, 256);
  // The position the length now reaches starts out playing pattern 0.
  set_order_entry(song_header, s.song_length - 1, 0);
}

void length_down(SongState& s, const Buffer& song_header) {
  s.song_length = std::max(s.song_length - 1, 1);
  // Position and restart must stay below the new length. Position may have moved, so the pattern
  // is followed again.
  s.position = std::min(s.position, s.song_length - 1);
  s.restart_position = std::min(s.restart_position, s.song_length - 1);
  follow_order(s, song_header);
}

void pattern_up(SongState& s, Buffer& song_header) {
  s.current_pattern = std::min(s.current_pattern + 1, s.pattern_count - 1);
  // PATTERN edits the order list: the current position now plays the chosen pattern.
  set_order_entry(song_header, s.position, static_cast<uint8_t>(s.current_pattern));
}

void pattern_down(SongState& s, Buffer& song_header) {
  s.current_pattern = std::max(s.current_pattern - 1, 0);
  set_order_entry(song_header, s.position, static_cast<uint8_t>(s.current_pattern));
}

void pattern_count_up(SongState& s) { s.pattern_count = std::min(s.pattern_count + 1, s.max_patterns); }

void pattern_count_down(SongState& s, Buffer& pattern_store, Buffer& song_header) {
  if (s.pattern_count <= 1) return;
  s.pattern_count -= 1;
  const int removed = s.pattern_count;
  // The removed pattern's bytes are zeroed, so raising the count again brings it back empty.
  // Example: going from 3 patterns to 2 clears pattern 2, and order entries of 2 become 1.
  const uint16_t start = pattern_offset(s.tracks, removed);
  for (int i = 0; i < pattern_size(s.tracks); ++i) pattern_store.at(static_cast<uint16_t>(start + i)) = 0;
  const int last = s.pattern_count - 1;
  s.current_pattern = std::min(s.current_pattern, last);
  // Only the positions inside the song are remapped; entries beyond the length stay as they are.
  for (int p = 0; p < s.song_length; ++p)
    if (order_entry(song_header, p) > last) set_order_entry(song_header, p, static_cast<uint8_t>(last));
}

void restart_up(SongState& s) { s.restart_position = std::min(s.restart_position + 1, s.song_length - 1); }
void restart_down(SongState& s) { s.restart_position = std::max(s.restart_position - 1, 0); }

}  // namespace nw
