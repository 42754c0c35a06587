// The instrument file readers fed any bytes: a file gives voices or the reason it gives none; every
// voice is an FM voice whose 0xC0 copy matches the 0xC0 that is sent; the program's SBI and IBK
// writers keep every voice's registers (and the names as far as their fields reach); a lump the
// WAD reader finds lies inside the file.
#include "files/voice_files.h"
#include "files/wad_lump.h"
#include "fuzz_support.h"

using namespace nw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const VoiceSet set = parse_voice_file(file);
  NW_FUZZ_CHECK(set.ok() == set.status.empty());
  NW_FUZZ_CHECK(set.ok() == (set.format != VoiceFormat::none));
  for (const FmVoice& voice : set.voices) {
    NW_FUZZ_CHECK(voice.record[voice_type_byte] == fm_voice_type && voice.record[5] == voice.record[11]);
    const VoiceSet sbi = parse_voice_file(write_sbi(voice));
    NW_FUZZ_CHECK(sbi.voices.size() == 1 && sbi.voices[0].record == voice.record);
    NW_FUZZ_CHECK(sbi.voices[0].name == voice.name.substr(0, 31));
  }
  if (set.ok()) {
    const VoiceSet ibk = parse_voice_file(write_ibk(set.voices));
    NW_FUZZ_CHECK(ibk.voices.size() == static_cast<size_t>(ibk_voice_count));
    for (size_t i = 0; i < std::min(set.voices.size(), ibk.voices.size()); ++i)
      NW_FUZZ_CHECK(ibk.voices[i].record == set.voices[i].record && ibk.voices[i].name == set.voices[i].name.substr(0, 8));
  }

  const LumpFind lump = find_wad_lump(file, "GENMIDI");
  NW_FUZZ_CHECK(lump.found == lump.status.empty());
  if (lump.found) NW_FUZZ_CHECK(lump.bytes.data() >= data && lump.bytes.data() + lump.bytes.size() <= data + size);
  return 0;
}
