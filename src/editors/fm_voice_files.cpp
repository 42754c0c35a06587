/*
 * Moves whole FM voices between an instrument record and the outside: loading from a voice file,
 * saving as SBI, and stepping through the program's voice bank. Each voice put into the song goes
 * through a UserAction labelled with its command, with the instrument's voice as its place;
 * loading and bank steps leave their outcome in status_message.
 */
#include "editors/fm_voice_files.h"

#include <vector>

#include "editors/note_preview.h"
#include "editors/voice_bank.h"
#include "files/file_layer.h"
#include "files/voice_files.h"
#include "platform/display.h"
#include "platform/letters.h"
#include "program/program.h"
#include "program/user_action.h"
#include "screen/text.h"

namespace nw {
namespace {

EditPlace voice_place(int instrument) { return EditPlace{EditPlace::Kind::voice, 0, 0, 0, instrument}; }

// A file's name without its folder and extension: the name of a voice whose file names none.
std::string base_name(const std::string& name) {
  std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
  return base.substr(0, base.find('.'));
}

void put_in(Program& program, int instrument, const FmVoice& voice, const std::string& label) {
  UserAction action(program, label, voice_place(instrument));
  put_voice(program.song, instrument, voice);
}

}  // namespace

// Drops a trailing ".SBI", in any case, from a name that has another dot before it: "BANK.IBK.SBI"
// gives "BANK.IBK", while "PIANO.SBI" stays as it is.
std::string voice_file_asked(const std::string& name) {
  constexpr std::string_view added = ".SBI";
  const std::string typed = name.size() > added.size() ? name.substr(0, name.size() - added.size()) : std::string();
  const bool doubled = upper_case(name).ends_with(added) && typed.find('.') != std::string::npos;
  return doubled ? typed : name;
}

bool load_voice_from_file(Program& program, int instrument) {
  if (!program.ask_file_name) return false;
  const std::string answer = program.ask_file_name(program, "*.SBI");
  if (answer.empty()) return false;
  const std::string name = voice_file_asked(answer);
  const auto image = read_file_image(program.file_layer(), name, voice_file_read_limit);
  if (!image) return false;
  VoiceSet set = parse_voice_file(*image);
  if (!set.ok()) {
    program.status_message = set.status;
    return false;
  }
  int pick = 0;
  // Several voices ask for a pick; with no picker, or on cancel, nothing changes.
  if (set.voices.size() > 1) {
    std::vector<std::string> entries;
    for (const FmVoice& v : set.voices) entries.push_back(v.name);
    pick = program.pick_entry ? program.pick_entry(program, upper_case(base_name(name)), entries) : -1;
    if (pick < 0) return false;
  }
  FmVoice voice = set.voices[pick];
  // A nameless voice takes the file's base name in upper case.
  if (voice.name.empty()) voice.name = upper_case(base_name(name));
  put_in(program, instrument, voice, "LOAD VOICE");
  program.status_message = "VOICE " + upper_case(voice.name);
  return true;
}

bool save_voice_to_file(Program& program, int instrument) {
  if (!program.ask_file_name) return false;
  const std::string name = program.ask_file_name(program, "*.SBI");
  if (name.empty()) return false;
  return save_file_image(program.file_layer(), voice_file_asked(name), write_sbi(voice_of_instrument(program.song, instrument)));
}

bool step_bank_voice(Program& program, int instrument, int step) {
  const int count = static_cast<int>(program.voice_bank.size());
  if (count == 0) {
    program.status_message = program.voice_bank_status;
    return false;
  }
  // With none picked yet, stepping forward lands on the first voice and back on the last; the
  // double modulo wraps both ways: count 5, at 0, step -1 gives 4.
  const int from = program.bank_voice < 0 ? (step > 0 ? -1 : 0) : program.bank_voice;
  program.bank_voice = ((from + step) % count + count) % count;
  const FmVoice& voice = program.voice_bank[program.bank_voice];
  put_in(program, instrument, voice, "BANK VOICE");
  program.status_message = "BANK " + zero_padded(program.bank_voice + 1, 3) + " " + upper_case(voice.name);
  // A short note in the new voice; the channel is silenced before the editor reads on.
  preview_on_fm(program, bank_preview_note, voice.record.data());
  // The note sounds for bank_preview_frames retraces before it is cut.
  for (int i = 0; i < bank_preview_frames; ++i) program.machine.display.wait_retrace();
  silence_fm_preview(program);
  return true;
}

}  // namespace nw
