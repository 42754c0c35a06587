// The module loader fed any bytes: it reads only inside its buffers, keeps every file closed, and
// either loads a song the program can hold or leaves the song exactly as it was.
#include "files/mod_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRig& rig = FuzzRig::get();
  rig.reset_song(6, 2);
  rig.files.files["SONG.MOD"].assign(data, data + size);
  const SongImage before(rig.program);

  const bool loaded = load_module(rig.program, "SONG.MOD");

  NW_FUZZ_CHECK(rig.files.open_handles() == 0);
  if (loaded) {
    check_song_is_sound(rig.program.song);
    NW_FUZZ_CHECK(rig.program.song.tracks == 4);
  } else {
    NW_FUZZ_CHECK(!rig.program.song.status_message.empty());
    NW_FUZZ_CHECK(before.same_as(rig.program));
  }
  return 0;
}
