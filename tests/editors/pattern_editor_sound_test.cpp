/*
 * Records every port write while notes are entered in the pattern editor, and checks it against
 * expected OPL register and value lists. AdLib and SB Pro songs prepare the chip, load an
 * instrument's FM voice where there is one, key the note on channel 0, and silence it on Escape.
 * Speaker songs beep through the speaker ports for eleven frames and write the OPL only on Escape.
 * Notes above octave eleven and cells with unnamed semitones are stored or drawn, but reported on
 * the status line.
 */
#include <gtest/gtest.h>

#include <utility>

#include "editors/pattern_editor_fixture.h"
#include "playback/note_tables.h"
#include "files/error_report.h"

namespace nw::test {
namespace {

using Write = std::pair<int, int>;

// Written before every previewed note, on every device that uses the OPL.
const std::vector<Write> prepare = {{0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0}};
// Written when the editor is left with Escape.
const std::vector<Write> silence = {{0xB0, 0x00}, {0x43, 0xFF}};

std::vector<Write> operator+(std::vector<Write> a, const std::vector<Write>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
using test::operator+;  // the key lists' one too
// Bit 0x20 of register 0xB0 keys the channel on; the table is indexed by the note byte minus one.
std::vector<Write> key_on(int note) {
  const uint16_t w = fm_frequency_table[note - 1];
  return {{0xA0, w & 0xFF}, {0xB0, (w >> 8) | 0x20}};
}

struct PatternEditorSoundTest : PatternEditorTest {
  // Recording starts at construction, so start-up writes land in the log too.
  PatternEditorSoundTest() { machine.engine().set_recording(true); }
  // Opens the song and forgets what the start-up wrote.
  void start_quiet(int device, int voices) {
    start(device, voices);
    log();
  }
  // Each call takes the events recorded since the previous call.
  std::vector<PortEvent> log() { return machine.engine().take_recording(); }
  // Keeps only OPL writes as register and value pairs, dropping speaker events and times.
  static std::vector<Write> opl(const std::vector<PortEvent>& events) {
    std::vector<Write> w;
    for (const PortEvent& e : events)
      if (e.op == PortOp::opl_write) w.emplace_back(e.reg, e.value);
    return w;
  }
  // Makes instrument k an FM voice with recognisable register bytes.
  void make_voice(int k) {
    // Byte 0 marks the record as an FM voice; bytes 1 to 12 become k * 16 + b, so instrument 3
    // gives 0x31 to 0x3C.
    const uint16_t record = instrument_record_offset(k);
    program.song.song_header.at(record) = fm_voice_type;
    for (int b = 1; b <= 12; ++b) program.song.song_header.at(static_cast<uint16_t>(record + b)) = static_cast<uint8_t>(k * 16 + b);
  }
  std::vector<Write> voice_of(int k) {
    // The order in which voice bytes reach the operator registers; byte 11 is not among them.
    const int b[] = {1, 7, 2, 8, 3, 9, 4, 10, 5, 6, 12};
    const int reg[] = {0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83, 0xC0, 0xE0, 0xE3};
    std::vector<Write> w;
    for (int i = 0; i < 11; ++i) w.emplace_back(reg[i], k * 16 + b[i]);
    return w;
  }
};

// The keys bring the octave to 4 and enter C-4 with voice 3, then 5 on the low instrument digit.
// After that comes A-4 with instrument 5, which has no voice, and B-4 after five F3 presses bring
// the instrument to 0.
TEST_F(PatternEditorSoundTest, AdlibNoteEntryStrikesChannelZeroAndEscapeSilencesIt) {
  start(2, 4);
  make_voice(3);
  choose_instrument(3);
  log();
  // An FM voice, then instrument 5 that is none, then instrument 0.
  edit(repeat(fkey(2), 4) + Keys{"Q", right(), right(), right(), right(), "5", left(), left(), left(), left(), "h"} +
       repeat(fkey(3), 5) + Keys{"J"});
  const std::vector<Write> expected = prepare + voice_of(3) + key_on(0x41) +  // C-4 with its voice
                                      prepare + key_on(0x4A) +                 // A-4, channel 0 keeps the voice
                                      prepare + key_on(0x4C) +                 // B-4 with instrument 0
                                      silence;
  EXPECT_EQ(opl(log()), expected);
  EXPECT_EQ(cell(0, 0, 0), (Cell{0x4C, 0x00, 0, 0}));
  EXPECT_EQ(status_line(), "");
}

TEST_F(PatternEditorSoundTest, TheInstrumentOfANoteWithoutFmVoiceStaysCurrent) {
  start(2, 4);
  choose_instrument(9);  // not an FM voice
  edit({"S", down(), "D"});
  // In octave 0, S gives 0x03 and D gives 0x05, each with instrument 9.
  EXPECT_EQ(cell(0, 0, 0), (Cell{0x03, 9, 0, 0}));
  EXPECT_EQ(cell(0, 1, 0), (Cell{0x05, 9, 0, 0}));
  EXPECT_EQ(program.session.current_instrument, 9);
  EXPECT_EQ(read_text(frame(), 75, 58, 3, 0), "009");
}

TEST_F(PatternEditorSoundTest, SbProSongsPreviewTheSameWay) {
  start(3, 2);
  make_voice(1);
  choose_instrument(1);
  log();
  // Two F2 presses give octave 2, and the lower-case w gives semitone 2: 0x22.
  edit(repeat(fkey(2), 2) + Keys{"w"});
  EXPECT_EQ(opl(log()), prepare + voice_of(1) + key_on(0x22) + silence);
}

TEST_F(PatternEditorSoundTest, SpeakerNoteSoundsElevenFramesAndTheOplIsWrittenOnlyOnEscape) {
  start(1, 1);
  make_voice(2);
  choose_instrument(2);
  log();
  edit(repeat(fkey(2), 4) + Keys{"H"});
  const std::vector<PortEvent> events = log();
  ASSERT_EQ(events.size(), 4u + 2u);
  EXPECT_EQ(events[0].op, PortOp::speaker_tone_mode);
  EXPECT_EQ(events[1].op, PortOp::speaker_divisor);
  // The divisor table is indexed like the FM table, so A-4 (0x4A) reads entry 0x49.
  EXPECT_EQ(events[1].reg, speaker_divisor_table[0x49]);
  EXPECT_EQ(events[2].op, PortOp::speaker_on);
  EXPECT_EQ(events[3].op, PortOp::speaker_off);
  // The number of samples in one display frame at the 48000 Hz output rate.
  const double frame_samples = 48000.0 * HeadlessMachine::frame_clock_per_frame / HeadlessMachine::frame_clock_hz;
  EXPECT_NEAR(static_cast<double>(events[3].sample - events[2].sample), 11 * frame_samples, 1.0);
  // Escape came right after the note, but the editor took it only once the beep was over.
  EXPECT_EQ(opl({events[4], events[5]}), silence);
  EXPECT_GE(events[4].sample, events[3].sample);
  EXPECT_EQ(cell(0, 0, 0), (Cell{0x4A, 2, 0, 0}));
}

TEST_F(PatternEditorSoundTest, TheBeepIsHeardAtItsPitch) {
  start(1, 1);
  machine.capture_audio(true);
  edit(repeat(fkey(2), 4) + Keys{"H"});  // A-4, 440 Hz
  const std::vector<int16_t>& audio = machine.audio();
  int rising = 0;
  size_t first = 0, last = 0;
  // Counts rising zero crossings on every other sample, and keeps the first and the last.
  for (size_t i = 1; i < audio.size() / 2; ++i)
    if (audio[(i - 1) * 2] < 0 && audio[i * 2] >= 0) {
      if (rising++ == 0) first = i;
      last = i;
    }
  ASSERT_GT(rising, 10);
  // Crossings less one, divided by the time from the first crossing to the last, gives the pitch.
  const double hz = (rising - 1) * 48000.0 / static_cast<double>(last - first);
  EXPECT_NEAR(hz, 1193182.0 / 0x0A98, 2.0);
  // Eleven frames at 70.09 frames a second last about 0.157 s.
  EXPECT_NEAR(static_cast<double>(last - first) / 48000.0, 11 / 70.09, 0.01);
}

TEST_F(PatternEditorSoundTest, NotesAboveOctaveElevenAreStoredReportedAndSilent) {
  start(2, 4);
  make_voice(1);
  choose_instrument(1);
  log();
  // Thirteen F2 presses give octave 13, so Q stores 0xD1.
  edit(repeat(fkey(2), 13) + Keys{"Q"});
  EXPECT_EQ(cell(0, 0, 0), (Cell{0xD1, 1, 0, 0}));
  EXPECT_EQ(status_line(), error_text(error::index_out_of_range));
  // The chip is prepared (the previous note stops) but nothing is keyed on.
  EXPECT_EQ(opl(log()), prepare + voice_of(1) + silence);
  // The octave is drawn as the hex digit D.
  EXPECT_EQ(column_text(0, pattern_grid::cursor_line_y), "C-D 1000");

  // The same on the speaker: no beep. The instrument stays 1 when the song changes.
  start(1, 1);
  log();
  // Typing C on the octave field gives octave 12; then Q goes back on the note.
  edit(Keys{right(), right(), "C", left(), left(), "Q"});
  EXPECT_EQ(cell(0, 0, 0), (Cell{0xC1, 1, 0, 0}));
  EXPECT_EQ(opl(log()), silence);
  EXPECT_EQ(status_line(), error_text(error::index_out_of_range));
}

TEST_F(PatternEditorSoundTest, ACellWithAnUnnamedSemitoneIsReportedAndShownAsQuestionMark) {
  start(2, 4);
  set_cell(0, 2, 1, Cell{0x4E, 0x21, 0x03, 0x45});
  // Simply drawing the grid reports the bad semitone.
  edit({});
  EXPECT_EQ(status_line(), error_text(error::index_out_of_range));
  // Row 2 is drawn 12 lines below the cursor row, which shows row 0.
  EXPECT_EQ(column_text(1, pattern_grid::cursor_line_y + 12), "? 421345");
}

}  // namespace
}  // namespace nw::test
