// The module parser fed any bytes: it reads only inside the bytes it is given, and either gives a
// four-track song the program can hold, which the module writer takes, or a reason.
#include "files/mod_format.h"
#include "fuzz_support.h"

using namespace nw;
using namespace nw::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const SongParse parse = parse_module(file);
  NW_FUZZ_CHECK(module_sample_names(file).size() == module_instruments);
  if (parse.song) {
    check_song_is_sound(*parse.song);
    NW_FUZZ_CHECK(parse.song->tracks == 4);
    NW_FUZZ_CHECK(is_amiga_module(file));
    const FileImage written = write_module(*parse.song);
    NW_FUZZ_CHECK(written.ok() || parse.song->song_length > 128);
    if (written.ok()) NW_FUZZ_CHECK(parse_module(written.bytes).song.has_value());
  } else {
    NW_FUZZ_CHECK(!parse.status.empty());
  }
  return 0;
}
