// The module parser fed any bytes: it reads only inside the bytes it is given, and either fills in
// a four-track song the program can hold, which the module writer takes, or leaves the song it was
// given as it was and says why.
#include <cmath>

#include "files/mod_format.h"
#include "files/module_samples.h"
#include "files/voice_choice.h"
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
  // What the samples sound like, for the voices V chooses: measures within their ranges, and a
  // voice of the family's own from a bank (an empty one gives none).
  for (const SampleProfile& s : module_sample_profiles(file)) {
    NW_FUZZ_CHECK(s.data_present <= s.length);
    NW_FUZZ_CHECK(s.decay_seconds >= 0 && !std::isnan(s.decay_seconds));
    NW_FUZZ_CHECK(s.brightness >= 0 && s.brightness <= 1 && s.noisiness >= 0 && s.noisiness <= 1);
    NW_FUZZ_CHECK(choose_voice_for_sample(s, {}).bank_index == -1);
  }
  NW_FUZZ_CHECK(module_timer_divisor(file) > 0);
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
