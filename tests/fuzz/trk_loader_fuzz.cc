// The track loader fed any bytes into any song: it writes the marked track's 64 cells and nothing
// else, or, refusing the file, changes nothing at all.
//
// Input: byte 0 picks the song's tracks and device, bytes 1 and 2 the marked pattern and track
// (any value, as F7 may leave them), the rest is the file.
#include "files/trk_format.h"
#include "fuzz_support.h"
#include "screen/primitives.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  FuzzRig& rig = FuzzRig::get();
  const int tracks = 1 + data[0] % 18;
  rig.reset_song(tracks, 1 + (data[0] >> 6) % 3);
  if ((data[0] & 0x20) != 0) rig.program.song.active_device = 0;  // no song open
  rig.program.song.marked_track = static_cast<uint16_t>(data[1] << 8 | data[2]);
  rig.files.files["PART.TRK"].assign(data + 3, data + size);
  const SongImage before(rig.program);

  const bool loaded = load_track(rig.program, "PART.TRK");

  NW_FUZZ_CHECK(rig.files.open_handles() == 0);
  if (!loaded) {
    NW_FUZZ_CHECK(!rig.program.song.status_message.empty());
    NW_FUZZ_CHECK(before.same_as(rig.program));
    return 0;
  }
  // Every byte outside the marked track's cells is as it was; the cells hold the file's.
  Buffer expected = *before.pattern_store;
  const int song_tracks = rig.program.song.tracks;
  restore_rect(data + 3 + trk_header_size, 0, expected.bytes.data(),
               marked_track_offset(song_tracks, rig.program.song.marked_track), cell_size, rows_per_pattern,
               song_tracks * cell_size);
  NW_FUZZ_CHECK(expected.bytes == rig.program.pattern_store().bytes);
  NW_FUZZ_CHECK(before.song_header->bytes == rig.program.song_header().bytes);
  return 0;
}
