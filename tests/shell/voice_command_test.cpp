// V on the main screen: the instruments the notes play without a voice get voices from the bank,
// after LOAD MOD by their samples, else by their names; one undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../files/sample_module.h"
#include "files/file_dialog_fixture.h"
#include "files/module_samples.h"
#include "files/nwt_format.h"
#include "files/voice_choice.h"
#include "files/voice_files.h"
#include "editors/voice_bank.h"
#include "platform/keyboard.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr int row_x = 198;
constexpr int row_y(int i) { return 72 + 6 * i; }

struct VoiceCommand : TrackerFixture {
  TempFolder folder;

  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void pick_row(int i) {
    machine.click(row_x, row_y(i));
    machine.click(row_x, row_y(i));
  }
  std::string status_line() {
    return read_trimmed(screen(), main_screen::status_x, main_screen::status_y, 65, layout::white);
  }
  FmVoice voice(int k) { return voice_of_instrument(program.song, k); }
  bool voiced(int k) { return voice(k).record[0] == fm_voice_type; }

  // Instrument 3's own voice, which V must leave alone.
  const FmVoice own = make_fm_voice({0x01, 0x10, 0xF0, 0x77, 0}, {0x01, 0x00, 0xF0, 0x77, 0}, 0, "mine");
  // A two-track AdLib song whose notes play "Flute" and "mystery" without voices and "mine" with
  // one, loaded with LOAD NWT.
  void load_named_song() {
    Song song;
    Session session;
    session.device_choice = 1;
    session.voices = 2;
    start_song(song, session, 2);
    set_name(song, 1, "Flute");
    set_name(song, 2, "mystery");
    set_name(song, 3, "mine");
    for (int i = 0; i < fm_voice_size; ++i)
      song.song_header.at(static_cast<uint16_t>(instrument_record_offset(3) + i)) = own.record[i];
    const int notes[][3] = {{0, 0, 1}, {1, 1, 2}, {2, 0, 3}};  // row, track, instrument
    for (const auto& n : notes) {
      const uint16_t at = cell_offset(2, 0, n[0], n[1]);
      song.pattern_store.at(at) = 0x41;
      song.pattern_store.at(static_cast<uint16_t>(at + 1)) = static_cast<uint8_t>(n[2]);
    }
    write("TUNE.NWT", write_nwt(song));
    machine.type("L");
    pick_row(2);
    run();
  }
};

// A kick, a looped string sound and a short unnamed noise, each played by a note.
const std::vector<TestSample> module_samples_made = {
    {"kick 1", sine(3000, 90, 0.03)},
    {"slow strings", sine(6000, 20, 0), 2000, 4000},
    {"", noise(700, 0.008)},
};

TEST_F(VoiceCommand, VAfterLoadModChoosesBySampleAndUndoTakesAllBackAtOnce) {
  Bytes module = module_with_samples({{0, 0, 0, 0x21, 1}, {0, 4, 1, 0x35, 2}, {1, 8, 2, 0x41, 3}}, module_samples_made);
  module[1084 + 4 * 1 + 2] = 0x0F;  // row 0, channel 1: speed 6
  module[1084 + 4 * 1 + 3] = 6;
  write("SONG.MOD", module);
  click_menu(slot_load_mod);
  pick_row(2);  // ".", "..", SONG.MOD
  run();
  EXPECT_EQ(status_line(), "3 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");
  const Bytes header_before(program.song.song_header.bytes.begin(), program.song.song_header.bytes.end());

  machine.type("V");
  run();
  EXPECT_EQ(status_line(), "3 INSTRUMENTS GOT VOICES");
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(voiced(k)) << k;
  EXPECT_FALSE(voiced(4));
  // Each keeps its sample's name; the voices are the bank's chosen for the samples.
  EXPECT_EQ(voice(1).name, "kick 1");
  const ModuleSamples samples = module_sample_profiles(module);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(voice(k).record, program.voice_bank[choose_voice_for_sample(samples[k - 1], program.voice_bank).bank_index].record);
  EXPECT_EQ(program.voice_bank[128 + 36 - 35].record, voice(1).record) << "the kick: Bass Drum 1";
  EXPECT_EQ(voice_decay_seconds(voice(2)), sustains) << "the looped strings hold on";
  EXPECT_LT(voice_decay_seconds(voice(3)), 0.1) << "the short noise is a short drum";
  // Speed 6 at 50 ticks a second, played as key speed 9: 75 ticks a second.
  EXPECT_EQ(program.song.timer_divisor, 15909);

  machine.press(std::string(1, key::undo));
  run();
  const Bytes header_after(program.song.song_header.bytes.begin(), program.song.song_header.bytes.end());
  EXPECT_EQ(header_after, header_before);
  EXPECT_EQ(program.song.timer_divisor, default_timer_divisor);
}

TEST_F(VoiceCommand, VAfterLoadNwtChoosesByNameAndLeavesVoicedInstrumentsAlone) {
  load_named_song();
  EXPECT_EQ(status_line(), "2 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");

  machine.type("V");
  run();
  EXPECT_EQ(status_line(), "2 INSTRUMENTS GOT VOICES");
  EXPECT_EQ(voice(1).record, program.voice_bank[73].record);  // General MIDI's flute
  EXPECT_EQ(voice(1).name, "Flute");
  EXPECT_EQ(voice(2).record, program.voice_bank[0].record);  // no word it knows: the piano
  EXPECT_EQ(voice(2).name, "mystery");
  EXPECT_EQ(voice(3).record, own.record);
  EXPECT_EQ(program.song.timer_divisor, default_timer_divisor);

  // Nothing left to give: no step to undo.
  const size_t steps = program.history.steps();
  machine.type("V");
  run();
  EXPECT_EQ(status_line(), "EVERY INSTRUMENT THE NOTES PLAY HAS A VOICE");
  EXPECT_EQ(program.history.steps(), steps);
}

// A bank whose places hold no FM voice (a damaged or foreign lump) gives only what it has; with
// nothing to give the song is left as it was and no undo step is made.
TEST_F(VoiceCommand, ABankWithoutAFittingVoiceGivesWhatItHas) {
  run();
  const std::vector<FmVoice> full = program.voice_bank;
  program.voice_bank.assign(full.size(), FmVoice{});
  program.voice_bank[73] = full[73];  // only the flute is an FM voice
  load_named_song();
  machine.type("V");
  run();
  EXPECT_EQ(status_line(), "1 INSTRUMENT GOT A VOICE - THE BANK HAS NONE FOR 1");
  EXPECT_EQ(voice(1).record, full[73].record);
  EXPECT_FALSE(voiced(2));

  program.voice_bank.assign(full.size(), FmVoice{});
  const size_t steps = program.history.steps();
  const Bytes header_before(program.song.song_header.bytes.begin(), program.song.song_header.bytes.end());
  machine.type("V");
  run();
  EXPECT_EQ(status_line(), "THE VOICE BANK HAS NO VOICE FOR THEM");
  EXPECT_EQ(program.history.steps(), steps);
  EXPECT_EQ(Bytes(program.song.song_header.bytes.begin(), program.song.song_header.bytes.end()), header_before);
}

TEST_F(VoiceCommand, WithoutTheBankVSaysItIsMissing) {
  run();
  program.voice_bank.clear();
  program.voice_bank_status = voice_bank_missing;
  click_arrow(12);  // DEVICE ADL
  click_device(1);
  machine.type("V");
  run();
  EXPECT_EQ(status_line(), voice_bank_missing);
}

}  // namespace
}  // namespace nw::test
