// The track parser fed any bytes, and the cells it gives put into any song: the marked track's 64
// cells change and nothing else, wherever F7 left the mark.
//
// Input: byte 0 picks the song's tracks, bytes 1 and 2 the marked pattern and track (any value, as
// F7 may leave them), the rest is the file.
#include "files/trk_format.h"
#include "fuzz_support.h"
#include "screen/primitives.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const TrackParse parse = parse_trk(std::span<const uint8_t>(data + 3, size - 3));
  if (!parse.cells) {
    NW_FUZZ_CHECK(!parse.status.empty());
    return 0;
  }
  NW_FUZZ_CHECK(parse_trk(write_trk(*parse.cells)).cells == parse.cells);

  static Song* song = new Song;  // never destroyed: libFuzzer exits without unwinding
  song->tracks = 1 + data[0] % 18;
  for (size_t i = 0; i < song->pattern_store.bytes.size(); ++i) song->pattern_store.bytes[i] = static_cast<uint8_t>(i * 7);
  const Buffer before = song->pattern_store;
  const uint16_t marked_track = static_cast<uint16_t>(data[1] << 8 | data[2]);
  write_range(*song, SongStore::pattern_store, marked_track_range(*song, marked_track), *parse.cells);

  // Every byte outside the marked track's cells is as it was; the cells hold the file's.
  Buffer expected = before;
  restore_rect(parse.cells->data(), 0, expected.bytes.data(), marked_track_offset(song->tracks, marked_track),
               cell_size, rows_per_pattern, song->tracks * cell_size);
  NW_FUZZ_CHECK(expected.bytes == song->pattern_store.bytes);
  return 0;
}
