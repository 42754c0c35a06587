// The song parser fed any bytes: it reads only inside the bytes it is given, and either fills in a
// song the program can hold, which writes and reads back the same, or leaves the song it was given
// as it was and says why.
#include "files/nwt_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Song* song = new Song;  // never destroyed: libFuzzer exits without unwinding
  song->song_header.at(4391) = 0x5A;  // a byte no file holds: a refused file leaves it, a loaded one clears it
  const SongParse parse = parse_nwt(std::span<const uint8_t>(data, size), *song);
  if (parse.loaded) {
    check_song_is_sound(*song);
    NW_FUZZ_CHECK(parse.status.empty());
    NW_FUZZ_CHECK(song->song_header.at(4391) == 0);
    check_round_trip(*song, write_nwt, parse_nwt);
  } else {
    NW_FUZZ_CHECK(!parse.status.empty());
    NW_FUZZ_CHECK(song->song_header.at(4391) == 0x5A);
  }
  return 0;
}
