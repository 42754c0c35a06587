// The module parser fed any bytes: it reads only inside the bytes it is given, and either fills in
// a four-track song the program can hold, which the module writer takes, or leaves the song it was
// given as it was and says why.
#include "files/mod_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Song* song = new Song;  // never destroyed: libFuzzer exits without unwinding
  static Song* read_back = new Song;
  const std::span<const uint8_t> file(data, size);
  song->pattern_store.at(65535) = 0x5A;  // a refused file must leave even the last byte as it was
  const SongParse parse = parse_module(file, *song);
  NW_FUZZ_CHECK(module_sample_names(file).size() == module_instruments);
  if (parse.loaded) {
    check_song_is_sound(*song);
    NW_FUZZ_CHECK(song->tracks == 4);
    NW_FUZZ_CHECK(is_amiga_module(file));
    const FileImage written = write_module(*song);
    NW_FUZZ_CHECK(written.ok() || song->song_length > 128);
    if (written.ok()) NW_FUZZ_CHECK(parse_module(written.bytes, *read_back).loaded);
  } else {
    NW_FUZZ_CHECK(!parse.status.empty());
    NW_FUZZ_CHECK(song->pattern_store.at(65535) == 0x5A);
  }
  return 0;
}
