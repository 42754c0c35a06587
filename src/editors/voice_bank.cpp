#include "editors/voice_bank.h"

#include <optional>
#include <vector>

#include "files/file_texts.h"
#include "files/voice_choice.h"
#include "files/wad_lump.h"
#include "program/program.h"
#include "program/user_action.h"
#include "song/song_voices.h"

namespace nw {

namespace {

// The bytes at `offset`, or none when the file ends before they do.
std::optional<std::vector<uint8_t>> read_part(FileServices files, int handle, uint64_t offset, uint64_t size) {
  if (size > voice_file_read_limit) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  seek_file(files, handle, static_cast<uint32_t>(offset));
  if (read_file(files, handle, bytes) != size) return std::nullopt;
  return bytes;
}

// The WAD's GENMIDI lump, reading no more of the WAD than its header, directory and that lump.
VoiceSet read_genmidi(FileServices files, const std::string& wad_path) {
  if (!file_readable(files, wad_path)) return voice_refusal(voice_bank_missing);
  const uint64_t size = file_length(files, wad_path);
  const int handle = open_file(files, wad_path);
  if (handle == no_handle) return voice_refusal(voice_bank_missing);
  VoiceSet set = voice_refusal(file_too_short);
  if (const auto header = read_part(files, handle, 0, wad_header_size)) {
    const WadPlace directory = wad_directory(*header, size);
    if (!directory.found) set = voice_refusal(directory.status);
    const auto entries = directory.found ? read_part(files, handle, directory.offset, directory.size) : std::nullopt;
    const WadPlace lump = entries ? find_wad_entry(*entries, size, "GENMIDI") : WadPlace{};
    if (entries && !lump.found) set = voice_refusal(lump.status);
    if (lump.found)
      if (const auto bytes = read_part(files, handle, lump.offset, lump.size)) set = parse_voice_file(*bytes);
  }
  close_file(files, handle);
  return set;
}

}  // namespace

void load_voice_bank(Program& program, const std::string& wad_path) {
  std::string saved_status = program.status_message;
  VoiceSet set = read_genmidi(program.file_layer(), wad_path);
  program.voice_bank = std::move(set.voices);
  program.voice_bank_status = set.status;
  // A bank that is not there is told when a bank command is used, not at start-up.
  program.status_message = std::move(saved_status);
}

void remember_module_samples(Program& program, std::span<const uint8_t> module_file) {
  program.module_samples = module_sample_profiles(module_file);
  program.module_timer_divisor = module_timer_divisor(module_file);
  program.module_samples_file = program.song_file_name;
}

int give_silent_instruments_voices(Program& program) {
  if (program.voice_bank.empty()) {
    program.status_message = program.voice_bank_status;
    return 0;
  }
  const SilentInstruments silent = silent_instruments(program.song);
  if (silent.silent_records.empty()) {
    program.status_message = "EVERY INSTRUMENT THE NOTES PLAY HAS A VOICE";
    return 0;
  }
  const bool by_samples = !program.module_samples_file.empty() && program.module_samples_file == program.song_file_name;
  UserAction action(program, "VOICES");
  size_t given = 0;
  for (int k : silent.silent_records) {
    const std::string name = read_name_field(program.song_header(), instrument_name_offset(k));
    const VoiceChoice choice = by_samples && k <= static_cast<int>(program.module_samples.size())
                                   ? choose_voice_for_sample(program.module_samples[k - 1], program.voice_bank)
                                   : choose_voice_for_name(name, program.voice_bank);
    if (choice.bank_index < 0) continue;  // a bank without one playable voice
    FmVoice voice = program.voice_bank[choice.bank_index];
    // An instrument keeps the name it has (a module's, its sample's): only an unnamed one takes
    // the voice's.
    if (!name.empty()) voice.name = name;
    put_voice(program.song, k, voice);
    ++given;
  }
  // A bank whose voices are not FM voices may have none to give: the song is left as it was.
  const size_t none = silent.silent_records.size() - given;
  if (given == 0) {
    program.status_message = "THE VOICE BANK HAS NO VOICE FOR THEM";
    return 0;
  }
  if (by_samples) set_song_value(program.song, SongValue::timer_divisor, program.module_timer_divisor);
  program.status_message = std::to_string(given) + (given == 1 ? " INSTRUMENT GOT A VOICE" : " INSTRUMENTS GOT VOICES");
  if (none > 0) program.status_message += " - THE BANK HAS NONE FOR " + std::to_string(none);
  return static_cast<int>(given);
}

}  // namespace nw
