#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editors/fm_voice_editor_test_support.h"
#include "platform/keyboard.h"
#include "playback/note_tables.h"
#include "playback/sequencer_render.h"
#include "song/song_layout.h"
#include "song/session.h"
#include "files/error_report.h"
#include "shell/panel.h"

namespace nw::test {
namespace {

using Writes = std::vector<std::pair<int, int>>;

const std::array<uint8_t, 13> voice = {2, 0x21, 0x18, 0xF2, 0x54, 0x0B, 0x01, 0x22, 0x03, 0xE3, 0x65, 0x0A, 0x02};

Writes preview_writes(const std::array<uint8_t, 13>& v, int note) {
  const uint16_t w = fm_value(note);
  return {{0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0},
          {0x20, v[1]}, {0x23, v[7]}, {0x40, v[2]}, {0x43, v[8]}, {0x60, v[3]}, {0x63, v[9]},
          {0x80, v[4]}, {0x83, v[10]}, {0xC0, v[5]}, {0xE0, v[6]}, {0xE3, v[12]},
          {0xA0, w & 0xFF}, {0xB0, (w >> 8) | 0x20}};
}
const Writes escape_writes = {{0xB0, 0x00}, {0x43, 0xFF}, {0x08, 0x00}, {0xBD, 0xC0}};

Writes concat(std::initializer_list<Writes> parts) {
  Writes all;
  for (const Writes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::string escape() { return std::string(1, key::escape); }

TEST_F(FmEditorTest, TestPlaysTheVoiceOnChannelZeroUntilEscape) {
  set_record(11, voice);
  program.session.current_octave = 4;
  click(fm_test_point());
  machine.press("h");  // A, upper-cased by the editor
  EXPECT_FALSE(run(11));
  // While the test runs its button is lit.
  EXPECT_TRUE(test_highlighted());
  EXPECT_EQ(opl_writes(), preview_writes(voice, 0x4A));

  // Each note is struck afresh with the bytes as they are; Escape silences and leaves the test,
  // and the click loop runs again.
  click(fm_test_point());
  machine.press("W");  // C# on a QWERTY keyboard
  machine.press(escape());
  click_grid(fm_up(field_total_level));
  EXPECT_FALSE(run(11));
  EXPECT_EQ(opl_writes(), concat({preview_writes(voice, 0x42), escape_writes}));
  EXPECT_TRUE(test_plain());
  EXPECT_EQ(record(11, 2), 0x19);
}

TEST_F(FmEditorTest, FunctionKeysStepTheOctaveWithinItsRangeAndRedrawIt) {
  set_record(12, voice);
  click(fm_test_point());
  machine.press_extended(key::f1);  // already 0: stays
  machine.press("Q");
  EXPECT_FALSE(run(12));
  EXPECT_EQ(program.session.current_octave, 0);
  EXPECT_EQ(read_text(machine.frame(), panel::octave_x, panel::octave_y, 2, 12), "00");
  EXPECT_EQ(opl_writes(), preview_writes(voice, 0x01));

  click(fm_test_point());
  for (int i = 0; i < 17; ++i) machine.press_extended(key::f2);
  machine.press_extended(key::f1);
  machine.press("J");
  EXPECT_FALSE(run(12));
  EXPECT_EQ(program.session.current_octave, 14);
  EXPECT_EQ(read_text(machine.frame(), panel::octave_x, panel::octave_y, 2, 12), "14");
  // Octave 14 lies beyond the preview arrays: the index error is reported, no note is keyed on.
  EXPECT_EQ(program.status_message, error_text(error::index_out_of_range));
  const Writes writes = opl_writes();
  for (const auto& [reg, value] : writes) EXPECT_FALSE(reg == 0xB0 && (value & 0x20)) << "key on " << value;
}

TEST_F(FmEditorTest, OctaveElevenStillPlaysAndTwelveReportsErrorNine) {
  set_record(13, voice);
  program.session.current_octave = 11;
  click(fm_test_point());
  machine.press("J");  // B-11: inside the arrays, an empty entry keyed on at word 0
  machine.press_extended(key::f2);
  machine.press("Q");  // C-12: outside
  machine.press(escape());
  click(fm_exit_point());
  EXPECT_TRUE(run(13));
  EXPECT_EQ(program.status_message, error_text(error::index_out_of_range));
  const Writes writes = opl_writes();
  int key_ons = 0;
  for (const auto& [reg, value] : writes) key_ons += reg == 0xB0 && (value & 0x20) ? 1 : 0;
  EXPECT_EQ(key_ons, 1);
  ASSERT_GE(writes.size(), escape_writes.size());
  EXPECT_EQ(Writes(writes.end() - 4, writes.end()), escape_writes);
}

TEST_F(FmEditorTest, TheMouseIsNotReadDuringATest) {
  set_record(14, voice);
  click(fm_test_point());
  click(fm_exit_point());  // ignored while the test runs, and forgotten after it
  machine.press("Q");
  machine.press(escape());
  EXPECT_FALSE(run(14));
  EXPECT_TRUE(test_plain());
  EXPECT_EQ(opl_writes(), concat({preview_writes(voice, 0x01), escape_writes}));
}

double rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST_F(FmEditorTest, ACarrierAtTotalLevelSixtyThreeSoundsMuchQuieter) {
  // The same note, one second long, from the default voice and from the default voice with the
  // carrier's total level raised to 63 in the editor.
  const auto play = [&](bool soften) {
    record(15, 0) = 0;
    click(fm_on_off_point());
    if (soften) {
      click_grid(fm_up(field_operator));
      click_grid(fm_up(field_total_level), 63);
    }
    click(fm_test_point());
    machine.press("A", 1);
    machine.press(escape(), 70);
    click(fm_exit_point(), 1);
    machine.clear_audio();
    machine.capture_audio(true);
    EXPECT_TRUE(run(15));
    machine.capture_audio(false);
    return rms(machine.audio());
  };
  const double loud = play(false);
  EXPECT_EQ(record(15, 8), 0x00);
  const double soft = play(true);
  EXPECT_EQ(record(15, 8), 0x3F);
  EXPECT_GT(loud, 100.0);       // the default voice is clearly heard
  EXPECT_LT(soft, loud / 10);   // more than 20 dB down
}

TEST_F(FmEditorTest, ASongPlaysTheVoiceAsEdited) {
  // One note of instrument 1 at the top of a one-track AdLib song, played by the sequencer for a
  // second: once with the voice as switched on, once with the carrier's total level raised to 63.
  set_song_value(program.song, SongValue::tracks, 1);
  program.song.pattern_store.at(cell_offset(1, 0, 0, 0) + cell_note) = 0x41;
  program.song.pattern_store.at(cell_offset(1, 0, 0, 0) + cell_instrument) = 1;
  const auto song_rms = [&](bool soften) {
    record(1, 0) = 0;
    click(fm_on_off_point());
    if (soften) {
      click_grid(fm_up(field_operator));
      click_grid(fm_up(field_total_level), 70);
    }
    click(fm_exit_point());
    EXPECT_TRUE(run(1));
    RenderLimits limits;
    limits.max_frames = 48000;
    const RenderedSong song = render_song(machine.engine(), program.sequencer, program.song.pattern_store,
                                          program.song.song_header, play_request_for(program.song, program.session), limits);
    return rms(song.samples);
  };
  const double loud = song_rms(false);
  const double soft = song_rms(true);
  EXPECT_EQ(record(1, 8), 0x3F);
  EXPECT_GT(loud, 100.0);
  EXPECT_LT(soft, loud / 10);
}

}  // namespace
}  // namespace nw::test
