// The song parser fed any bytes: it reads only inside the bytes it is given, and either gives a
// song the program can hold, which writes and reads back the same, or a reason.
#include "files/nwt_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SongParse parse = parse_nwt(std::span<const uint8_t>(data, size));
  if (parse.song) {
    check_song_is_sound(*parse.song);
    NW_FUZZ_CHECK(parse.status.empty());
    check_round_trip(*parse.song, write_nwt, parse_nwt);
  } else {
    NW_FUZZ_CHECK(!parse.status.empty());
  }
  return 0;
}
