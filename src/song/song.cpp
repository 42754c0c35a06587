/*
 * Carries out every write to a song's two stores and header values, and reports each real change
 * to the song's watcher as a SongChange. write_range is the core: fill_range and the byte
 * conveniences (store byte, order entry, name, voice byte) all build a ByteRange and pass through
 * it. set_song_value does the same for the header values. replace_song swaps whole songs and
 * reports that as one change. Offsets are cast to 16 bits, so a range running past the end of a
 * store wraps to its start.
 */
#include "song/song.h"

#include <algorithm>

#include "song/song_layout.h"

namespace nw {
namespace {

// The start of run `row`, wrapped to 16 bits: offset 65530 with stride 16 gives 65546 for row 1,
// kept as 10.
uint16_t run_start(const ByteRange& range, int row) {
  return static_cast<uint16_t>(range.offset + row * range.stride);
}

// Without a watcher the change is still made, but nothing hears of it.
void tell(Song& song, const SongChange& change) {
  if (song.watcher != nullptr) song.watcher->song_changed(song, change);
}

}  // namespace

Buffer& store_of(Song& song, SongStore store) {
  return store == SongStore::pattern_store ? song.pattern_store : song.song_header;
}
const Buffer& store_of(const Song& song, SongStore store) {
  return store == SongStore::pattern_store ? song.pattern_store : song.song_header;
}

// Packs the runs back to back in order: 2 rows of width 4 at stride 16 from offset 100 read bytes
// 100..103, then 116..119, as 8 bytes.
std::vector<uint8_t> read_range(const Song& song, SongStore store, const ByteRange& range) {
  const Buffer& buffer = store_of(song, store);
  std::vector<uint8_t> packed;
  packed.reserve(range.size());
  for (int r = 0; r < range.rows; ++r)
    for (int i = 0; i < range.width; ++i) packed.push_back(buffer.at(static_cast<uint16_t>(run_start(range, r) + i)));
  return packed;
}

// The change holds the whole range before and after, so undo can put back exactly the bytes this
// call overwrote. A shorter packed span leaves the rest of the range as it was; a longer one is
// cut at range.size().
void write_range(Song& song, SongStore store, const ByteRange& range, std::span<const uint8_t> packed) {
  SongChange change;
  change.kind = SongChange::Kind::bytes;
  change.store = store;
  change.range = range;
  change.before = read_range(song, store, range);
  // Bytes the caller did not give keep what they hold.
  change.after = change.before;
  std::copy_n(packed.begin(), std::min(packed.size(), change.after.size()), change.after.begin());
  // An edit that changes nothing is neither written nor reported, so it makes no undo step.
  if (change.before == change.after) return;
  Buffer& buffer = store_of(song, store);
  // Runs that overlap (a stride below the width) end as the last run written says.
  size_t k = 0;
  for (int r = 0; r < range.rows; ++r)
    for (int i = 0; i < range.width; ++i) buffer.at(static_cast<uint16_t>(run_start(range, r) + i)) = change.after[k++];
  tell(song, change);
}

void fill_range(Song& song, SongStore store, const ByteRange& range, uint8_t value) {
  const std::vector<uint8_t> packed(range.size(), value);
  write_range(song, store, range, packed);
}

// timer_divisor has no int field to point at, so it is read and written through its own 16-bit
// member; every other value goes through `field`.
void set_song_value(Song& song, SongValue value, int new_value) {
  int* field = nullptr;
  switch (value) {
    case SongValue::active_device: field = &song.active_device; break;
    case SongValue::tracks: field = &song.tracks; break;
    case SongValue::pattern_count: field = &song.pattern_count; break;
    case SongValue::song_length: field = &song.song_length; break;
    case SongValue::restart_position: field = &song.restart_position; break;
    case SongValue::timer_divisor: break;
  }
  const int old_value = field != nullptr ? *field : song.timer_divisor;
  if (old_value == new_value) return;
  if (field != nullptr)
    *field = new_value;
  else
    song.timer_divisor = static_cast<uint16_t>(new_value);
  // Keeps max_patterns in step with tracks: 4 tracks give 65536 / 1024 = 64.
  if (value == SongValue::tracks) song.max_patterns = max_patterns_for(new_value);
  SongChange change;
  change.kind = SongChange::Kind::value;
  change.value = value;
  change.old_value = old_value;
  change.new_value = new_value;
  tell(song, change);
}

// std::swap carries the watchers along with the songs, so the second swap puts them back. The open
// song keeps its watcher, which then hears of a whole_song change.
void replace_song(Song& song, Song& replacement) {
  std::swap(song, replacement);
  std::swap(song.watcher, replacement.watcher);
  SongChange change;
  change.kind = SongChange::Kind::whole_song;
  tell(song, change);
}

void set_store_byte(Song& song, SongStore store, uint16_t offset, uint8_t value) {
  write_range(song, store, ByteRange{offset, 1}, std::span<const uint8_t>(&value, 1));
}

void set_order_entry(Song& song, int position, uint8_t pattern) {
  set_store_byte(song, SongStore::song_header, static_cast<uint16_t>(order_list_offset + position), pattern);
}

// The name is zero-padded or cut to 20 bytes and the whole field is rewritten, so a shorter name
// leaves nothing of a longer old one.
void set_name(Song& song, int instrument, const std::string& text) {
  std::vector<uint8_t> field(name_length, 0);
  std::copy_n(text.begin(), std::min<size_t>(text.size(), name_length), field.begin());
  const uint16_t offset = instrument == 0 ? song_name_offset : instrument_name_offset(instrument);
  write_range(song, SongStore::song_header, ByteRange{offset, name_length}, field);
}

void set_voice_byte(Song& song, int instrument, int index, uint8_t value) {
  set_store_byte(song, SongStore::song_header, static_cast<uint16_t>(instrument_record_offset(instrument) + index),
                 value);
}

// One 4-byte run per row, a row of cells apart: with 4 tracks, pattern 1, row 2, track 3 starts at
// 1024 + 32 + 12 = 1068, with stride 16.
ByteRange track_rows(const Song& song, int pattern, int track, int first_row, int rows) {
  return ByteRange{cell_offset(song.tracks, pattern, first_row, track), cell_size, rows, song.tracks * cell_size};
}

}  // namespace nw
