#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "song/buffer.h"

namespace nw {

inline constexpr uint16_t default_timer_divisor = 0x428F;

class SongWatcher;

// Everything a song file holds: its two stores and the header values. The editor's own state
// (cursor, octave, instrument, marked track, device choice) lives in Session, the STATUS line in
// the program; neither is part of a song.
//
// The fields are read directly, but only the edit operations below write them: they are the one
// place where a change can be recorded for undo, mark the song as modified and wake the autosave.
struct Song {
  int active_device = 0;        // 0 no song, 1 PC speaker, 2 AdLib, 3 Sound Blaster Pro
  int tracks = 0;               // tracks per pattern, 1..18 while a song is open
  int max_patterns = 0;         // 65536 div (tracks * 256)
  int pattern_count = 1;        // NUM PATT: patterns 0..pattern_count-1 exist
  int song_length = 1;          // LENGTH: positions 0..song_length-1 are played
  int restart_position = 0;     // RESTART
  uint16_t timer_divisor = default_timer_divisor;  // SPEED: reload value of the player tick timer
  Buffer pattern_store;         // every pattern, cell after cell
  Buffer song_header;           // song name, order list, instrument records

  // Hears of every change made through the edit operations; not part of the song, so it stays
  // where it is when replace_song puts another song in place.
  SongWatcher* watcher = nullptr;
};

// The two states of the program: no song, or a song open for one device.
inline bool song_open(const Song& song) { return song.active_device != 0; }

// --- edits ---------------------------------------------------------------------------------------

enum class SongStore : uint8_t { pattern_store, song_header };
enum class SongValue : uint8_t { active_device, tracks, pattern_count, song_length, restart_position, timer_divisor };

// Bytes of one store: `rows` runs of `width` bytes, `stride` bytes apart, from `offset` (every
// offset wraps at 16 bits, as the stores do). One run is a plain range; a track's cells are runs
// of 4 bytes at the row stride.
struct ByteRange {
  uint16_t offset = 0;
  int width = 0;
  int rows = 1;
  int stride = 0;
  size_t size() const { return static_cast<size_t>(width) * static_cast<size_t>(rows); }
};

// One change as the edit operations made it: the bytes of a range before and after (packed run
// after run), a header value's old and new value, or the whole song replaced (loaded or closed).
struct SongChange {
  enum class Kind : uint8_t { bytes, value, whole_song } kind = Kind::bytes;
  SongStore store = SongStore::pattern_store;
  ByteRange range;
  std::vector<uint8_t> before, after;
  SongValue value = SongValue::active_device;
  int old_value = 0, new_value = 0;
};

class SongWatcher {
 public:
  virtual ~SongWatcher() = default;
  virtual void song_changed(const Song& song, const SongChange& change) = 0;
};

Buffer& store_of(Song& song, SongStore store);
const Buffer& store_of(const Song& song, SongStore store);

// The bytes of a range, packed.
std::vector<uint8_t> read_range(const Song& song, SongStore store, const ByteRange& range);

// The writers. Nothing is reported when the bytes or the value are already what they would become.
void write_range(Song& song, SongStore store, const ByteRange& range, std::span<const uint8_t> packed);
void fill_range(Song& song, SongStore store, const ByteRange& range, uint8_t value);
void set_song_value(Song& song, SongValue value, int new_value);  // tracks also sets max_patterns
// The whole song at once, by a loaded one or by an empty one: the two songs change places, so
// `replacement` holds the song that was replaced and no store is copied or allocated. Each keeps
// its own watcher.
void replace_song(Song& song, Song& replacement);

// Conveniences over the writers.
void set_store_byte(Song& song, SongStore store, uint16_t offset, uint8_t value);
void set_order_entry(Song& song, int position, uint8_t pattern);
// Instrument 0 is the song name; 1..64 an InstrumentRecord's name.
void set_name(Song& song, int instrument, const std::string& text);
// Byte 0..12 of InstrumentRecord `instrument` (the voice type, then the fm_voice).
void set_voice_byte(Song& song, int instrument, int index, uint8_t value);

// The cells of `rows` rows of a track from `first_row`, in the current layout of the song.
ByteRange track_rows(const Song& song, int pattern, int track, int first_row, int rows);

}  // namespace nw
