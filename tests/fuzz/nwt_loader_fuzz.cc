// The song loader fed any bytes: it reads only inside its buffers, keeps every file closed, and
// either loads a song the program can hold or leaves the song exactly as it was.
#include "files/nwt_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRig& rig = FuzzRig::get();
  rig.reset_song(5, 2);
  rig.files.files["SONG.NWT"].assign(data, data + size);
  const SongImage before(rig.program);

  const bool loaded = load_song(rig.program, "SONG.NWT");

  NW_FUZZ_CHECK(rig.files.open_handles() == 0);
  if (loaded) {
    check_song_is_sound(rig.program.song);
    NW_FUZZ_CHECK(rig.program.song.status_message.empty());
  } else {
    NW_FUZZ_CHECK(!rig.program.song.status_message.empty());
    NW_FUZZ_CHECK(before.same_as(rig.program));
  }
  return 0;
}
