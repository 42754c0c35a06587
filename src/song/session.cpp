/*
 * Steps the panel's song values and starts and closes songs, with every change to the song made
 * through set_song_value, set_order_entry, fill_range or replace_song. The steps keep position and
 * restart_position inside 0..song_length - 1 and current_pattern inside 0..pattern_count - 1.
 * After moving, the position and length steps call follow_order, so PATTERN shows the order entry
 * at the new position.
 */
#include "song/session.h"

#include <algorithm>

#include "song/song_layout.h"

namespace nw {

void start_song(Song& song, const Session& session, int device) {
  set_song_value(song, SongValue::active_device, device);
  // DEVICE alone decides the doubling, whichever device button was pressed.
  set_song_value(song, SongValue::tracks, session.device_choice == 2 ? session.voices * 2 : session.voices);
}

void close_song(Song& song, Session& session) {
  // The track count stays until the next song is started.
  Song empty;
  // Only the track count and the pattern limit survive the close.
  empty.tracks = song.tracks;
  empty.max_patterns = song.max_patterns;
  replace_song(song, empty);
  session.position = 0;
  session.current_pattern = 0;
  session.marked_track = 0;
  session.muted_tracks = {};
}

void follow_order(Session& s, const Song& song) { s.current_pattern = order_entry(song.song_header, s.position); }

bool position_up(Session& s, const Song& song) {
  const int wanted = std::min(s.position + 1, 255);
  // With a one-position song, wanted is 1, so position stays 0 and current_pattern is left as it
  // was.
  if (wanted > song.song_length - 1) {
    s.position = song.song_length - 1;
    return false;
  }
  s.position = wanted;
  follow_order(s, song);
  return true;
}

void position_down(Session& s, const Song& song) {
  s.position = std::max(s.position - 1, 0);
  follow_order(s, song);
}

void length_up(Song& song) {
  set_song_value(song, SongValue::song_length, std::min(song.song_length + 1, 256));
  // song_length is read after the set, so the new last position gets pattern 0.
  set_order_entry(song, song.song_length - 1, 0);
}

void length_down(Session& s, Song& song) {
  set_song_value(song, SongValue::song_length, std::max(song.song_length - 1, 1));
  // Position and restart are pulled inside the shorter song before the pattern is followed.
  s.position = std::min(s.position, song.song_length - 1);
  set_song_value(song, SongValue::restart_position, std::min(song.restart_position, song.song_length - 1));
  follow_order(s, song);
}

void pattern_up(Session& s, Song& song) {
  s.current_pattern = std::min(s.current_pattern + 1, song.pattern_count - 1);
  // Stepping PATTERN rewrites the order list at the current position.
  set_order_entry(song, s.position, static_cast<uint8_t>(s.current_pattern));
}

void pattern_down(Session& s, Song& song) {
  s.current_pattern = std::max(s.current_pattern - 1, 0);
  set_order_entry(song, s.position, static_cast<uint8_t>(s.current_pattern));
}

void pattern_count_up(Song& song) {
  set_song_value(song, SongValue::pattern_count, std::min(song.pattern_count + 1, song.max_patterns));
}

void pattern_count_down(Session& s, Song& song) {
  // The last remaining pattern is never removed.
  if (song.pattern_count <= 1) return;
  set_song_value(song, SongValue::pattern_count, song.pattern_count - 1);
  // After the decrement the count equals the removed pattern's index. Example: 5 patterns become
  // 4, so pattern 4 is zeroed and order entries above 3 become 3.
  const int removed = song.pattern_count;
  fill_range(song, SongStore::pattern_store, ByteRange{pattern_offset(song.tracks, removed), pattern_size(song.tracks)},
             0);
  const int last = song.pattern_count - 1;
  s.current_pattern = std::min(s.current_pattern, last);
  // Only the positions inside the song are remapped; entries beyond the length stay as they are.
  for (int p = 0; p < song.song_length; ++p)
    if (order_entry(song.song_header, p) > last) set_order_entry(song, p, static_cast<uint8_t>(last));
}

void restart_up(Song& song) {
  set_song_value(song, SongValue::restart_position, std::min(song.restart_position + 1, song.song_length - 1));
}
void restart_down(Song& song) {
  set_song_value(song, SongValue::restart_position, std::max(song.restart_position - 1, 0));
}

}  // namespace nw
