/*
 * Checks the three preview calls against the port events the headless machine records. Each test
 * calls one preview and drains the recording, so every expectation covers just that call. Speaker
 * previews are checked for their divisor and their length in frames. FM previews are checked write
 * by write: a fixed preparation, the voice bytes, then the note's frequency word keyed on. Notes
 * past the lookup arrays are expected to set the index error in the status message.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editors/note_preview.h"
#include "platform/headless/headless_machine.h"
#include "playback/note_tables.h"
#include "files/error_report.h"
#include "program/program.h"

namespace nw {
namespace {

using Write = std::pair<int, int>;

struct NotePreviewTest : ::testing::Test {
  HeadlessMachine machine;
  Program program{machine.machine()};
  // Recording is on from construction, so every port access of a test is logged.
  NotePreviewTest() { machine.engine().set_recording(true); }

  // Each call hands back what was logged since the previous call, so a second preview in one test
  // is checked on its own.
  std::vector<PortEvent> events() { return machine.engine().take_recording(); }
  // Keeps only OPL register writes as (register, value) pairs and drops speaker events.
  static std::vector<Write> opl_writes(const std::vector<PortEvent>& log) {
    std::vector<Write> writes;
    for (const PortEvent& e : log)
      if (e.op == PortOp::opl_write) writes.emplace_back(e.reg, e.value);
    return writes;
  }
};

TEST_F(NotePreviewTest, SpeakerBeepsElevenFramesAndWaits) {
  const uint64_t frames_before = machine.frame_count();
  preview_on_speaker(program, 0x4A);
  const std::vector<PortEvent> log = events();
  // Mode, divisor, on and off: exactly four events, with no OPL writes mixed in.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].op, PortOp::speaker_tone_mode);
  EXPECT_EQ(log[1].op, PortOp::speaker_divisor);
  // The divisor table is indexed by note minus one: note 0x4A reads entry 0x49.
  EXPECT_EQ(log[1].reg, speaker_divisor_table[0x49]);
  EXPECT_EQ(log[2].op, PortOp::speaker_on);
  EXPECT_EQ(log[3].op, PortOp::speaker_off);
  // The beep starts on a frame boundary and lasts exactly 11 frames of audio.
  const double frame_samples = 48000.0 * HeadlessMachine::frame_clock_per_frame / HeadlessMachine::frame_clock_hz;
  EXPECT_NEAR(static_cast<double>(log[3].sample - log[2].sample), 11 * frame_samples, 1.0);
  // The wait may start partway through a frame, so 11 or 12 frames pass in all.
  EXPECT_LE(machine.frame_count() - frames_before, 12u);
  EXPECT_GE(machine.frame_count() - frames_before, 11u);
  EXPECT_TRUE(program.status_message.empty());
}

TEST_F(NotePreviewTest, SpeakerUsesTheEditorsCopyOfTheLowestNotes) {
  preview_on_speaker(program, 0x01);
  const std::vector<PortEvent> log = events();
  ASSERT_GE(log.size(), 2u);
  // Note 0x01 is expected to give divisor 0xFFFF, read from the editor's own table and not from
  // speaker_divisor_table.
  EXPECT_EQ(log[1].reg, 0xFFFF);
}

TEST_F(NotePreviewTest, FmPreparesLoadsAndKeysOn) {
  const uint8_t voice[13] = {2, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
  preview_on_fm(program, 0x4A, voice);
  // Voice bytes 0 and 11 are never written. Bytes 1 to 12 go to the modulator (slot 0) and carrier
  // (slot 3) registers in pairs. The frequency's high byte carries 0x20, the key-on bit.
  const std::vector<Write> expected = {
      {0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0},                  // prepare
      {0x20, 0x11}, {0x23, 0x21}, {0x40, 0x12}, {0x43, 0x22}, {0x60, 0x13}, {0x63, 0x23},  // voice
      {0x80, 0x14}, {0x83, 0x24}, {0xC0, 0x15}, {0xE0, 0x16}, {0xE3, 0x26},
      {0xA0, fm_frequency_table[0x49] & 0xFF}, {0xB0, (fm_frequency_table[0x49] >> 8) | 0x20},  // key on
  };
  EXPECT_EQ(opl_writes(events()), expected);
}

TEST_F(NotePreviewTest, FmWithoutVoiceKeepsTheChannelsVoice) {
  // A null voice skips the twelve register writes, so the chip keeps whatever voice channel 0
  // already had.
  preview_on_fm(program, 0x11, nullptr);
  const std::vector<Write> expected = {{0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0},
                                       {0xA0, 0x57}, {0xB0, 0x25}};
  EXPECT_EQ(opl_writes(events()), expected);
}

TEST_F(NotePreviewTest, NotesBeyondOctaveElevenReportAndSoundNothing) {
  preview_on_speaker(program, 0xC1);
  EXPECT_TRUE(events().empty());
  // The speaker path checks the range before touching any port, so nothing at all is logged.
  EXPECT_EQ(program.status_message, error_text(error::index_out_of_range));

  program.status_message.clear();
  preview_on_fm(program, 0xF5, nullptr);
  // The chip is prepared, which keys off the previous preview, but no note is keyed on.
  const std::vector<Write> expected = {{0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0}};
  EXPECT_EQ(opl_writes(events()), expected);
  EXPECT_EQ(program.status_message, error_text(error::index_out_of_range));

  // Octaves 8 to 11 lie inside the arrays with zero entries: B-11 keys on at word 0, no report.
  program.status_message.clear();
  preview_on_fm(program, 0xBC, nullptr);
  const std::vector<Write> writes = opl_writes(events());
  // Five preparation writes plus A0 and B0, with the frequency word 0 and only the key-on bit set.
  ASSERT_EQ(writes.size(), 7u);
  EXPECT_EQ(writes[5], Write(0xA0, 0x00));
  EXPECT_EQ(writes[6], Write(0xB0, 0x20));
  EXPECT_TRUE(program.status_message.empty());
}

TEST_F(NotePreviewTest, SilenceKeysOffAndMutesTheCarrier) {
  silence_fm_preview(program);
  // Keying off alone would leave the release sounding; 0xFF in the carrier's 0x43 register also
  // mutes it.
  EXPECT_EQ(opl_writes(events()), (std::vector<Write>{{0xB0, 0x00}, {0x43, 0xFF}}));
}

}  // namespace
}  // namespace nw
