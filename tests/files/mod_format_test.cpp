/*
 * Tests the loader for 4-channel, 31-instrument modules. ModuleBytes builds module images by hand:
 * a 1084-byte header with the "M.K." signature at 1080, then 1024-byte patterns. ModFormat writes
 * each image to TUNE.MOD, runs load_module and reads the resulting 4-track cells back from the
 * pattern store. The cases pin how periods become notes, how effects and their parameters are
 * mapped, how the header becomes song fields, and what happens to files that are too big, too
 * short or not modules at all; refused loads are checked with SongSnapshot.
 */
#include "shell/song_io.h"
#include "files/file_texts.h"
#include "files/mod_format.h"
#include "files_fixture.h"
#include "files/error_report.h"
#include "support/screen_reader.h"

namespace nw::testing {
namespace {

// A module made by hand: the fields a tracker writes, then the pattern cells.
struct ModuleBytes {
  // Header layout: title at 0, 31 sample records of 30 bytes from 20, song length at 950, restart
  // at 951, a 128-entry order table at 952, and the signature at 1080.
  Bytes bytes = Bytes(1084, 0);
  ModuleBytes() { set_text(1080, "M.K."); }
  void set_text(size_t at, const std::string& text) { std::copy(text.begin(), text.end(), bytes.begin() + at); }
  void title(const std::string& t) { set_text(0, t); }
  void sample_name(int k, const std::string& n) { set_text(20 + 30 * (k - 1), n); }
  void length(uint8_t n) { bytes[950] = n; }
  void restart(uint8_t n) { bytes[951] = n; }
  void order(int i, uint8_t pattern) { bytes[952 + i] = pattern; }
  // Patterns 0..count-1, all cells empty.
  void patterns(int count) { bytes.resize(1084 + static_cast<size_t>(count) * 1024, 0); }
  // Packs one 4-byte cell as a module stores it. For example, period 1712 (0x6B0) with instrument
  // 0x1F gives 0x16, 0xB0, then 0xF0 OR effect, then x. Row and channel place it at 16 bytes per
  // row and 4 per channel within the pattern.
  void cell(int pattern, int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t x) {
    const size_t at = 1084 + static_cast<size_t>(pattern) * 1024 + row * 16 + channel * 4;
    bytes[at] = static_cast<uint8_t>((instrument & 0xF0) | (period >> 8));
    bytes[at + 1] = static_cast<uint8_t>(period & 0xFF);
    bytes[at + 2] = static_cast<uint8_t>((instrument & 0x0F) << 4 | effect);
    bytes[at + 3] = x;
  }
};

struct ModFormat : FilesFixture {
  Bytes cell_at(int pattern, int row, int channel) {
    // cell_offset with 4 tracks, since a loaded module always becomes a 4-track song.
    const uint16_t at = cell_offset(4, pattern, row, channel);
    return {program.song.pattern_store.at(at), program.song.pattern_store.at(at + 1), program.song.pattern_store.at(at + 2),
            program.song.pattern_store.at(at + 3)};
  }
  bool load(const ModuleBytes& module) {
    write_bytes(path("TUNE.MOD"), module.bytes);
    return load_module(program, path("TUNE.MOD"));
  }
};

TEST_F(ModFormat, PeriodsBecomeNotesAndInstrumentsStayWhole) {
  struct Case {
    uint16_t period;
    uint8_t note;
  } cases[] = {{1712, 0x01}, {856, 0x11}, {302, 0x27}, {57, 0x4C}, {428, 0x21}, {300, 0}, {855, 0}, {0, 0}};
  ModuleBytes module;
  module.length(1);
  module.patterns(1);
  int row = 0;
  for (const Case& c : cases) module.cell(0, row++, 1, c.period, 0x1F, 0, 0);
  module.cell(0, 63, 3, 1712, 0xC5, 0, 0);  // instruments above 64 are kept as they are
  ASSERT_TRUE(load(module));
  // Instruments 31 and 197 play notes and have no voice: the STATUS line tells how to give them one.
  EXPECT_EQ(status(), "2 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");
  row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(cell_at(0, row, 1), (Bytes{c.note, 0x1F, 0, 0})) << "period " << c.period;
    ++row;
  }
  // Instrument 0xC5 (197) passes through unchanged, even though it is beyond any sample number.
  EXPECT_EQ(cell_at(0, 63, 3), (Bytes{0x01, 0xC5, 0, 0}));
}

TEST_F(ModFormat, EffectsBecomeTheProgramsOwn) {
  struct Case {
    uint8_t effect, x, own_effect, own_parameter;
  } cases[] = {
      {0x0, 0x37, 0x0, 0x37},  // arpeggio
      {0x1, 0x05, 0x3, 40},    {0x1, 0x21, 0x3, 8},  // slides x 8, low 8 bits of (x AND 63) x 8
      {0x2, 0x7F, 0x4, 0xF8},  {0x2, 0x40, 0x4, 0},
      {0x3, 0x12, 0x0, 0x00},  {0x7, 0x44, 0x0, 0x00}, {0xA, 0x0F, 0x0, 0x00},  // dropped
      {0xB, 0x05, 0xF, 1},     {0xD, 0x00, 0xF, 1},
      {0xC, 0x40, 0x5, 15},    {0xC, 0x00, 0xF, 2},    {0xC, 0x01, 0x5, 15},   {0xC, 0x3F, 0x5, 0}, {0xC, 0x20, 0x5, 7},
      {0xE, 0x01, 0xE, 1},     {0xE, 0x1A, 0x3, 0xA},  {0xE, 0x23, 0x4, 3},    {0xE, 0x93, 0xA, 3}, {0xE, 0xC4, 0xF, 2},
      {0xE, 0x51, 0x0, 0},     {0xE, 0x3F, 0x0, 0},    {0xE, 0xF0, 0x0, 0},
      {0xF, 0x06, 0xB, 9},     {0xF, 0x1F, 0xB, 46},   {0xF, 0x20, 0x0, 0},    {0xF, 0x7D, 0x0, 0},
  };
  ModuleBytes module;
  module.length(1);
  module.patterns(1);
  int i = 0;
  for (const Case& c : cases) {
    // Four cases per row, one per channel, so case i sits at row i/4, channel i%4.
    module.cell(0, i / 4, i % 4, 0, 0, c.effect, c.x);
    ++i;
  }
  ASSERT_TRUE(load(module));
  i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(cell_at(0, i / 4, i % 4), (Bytes{0, 0, c.own_effect, c.own_parameter}))
        << "module effect " << int(c.effect) << " with " << int(c.x);
    ++i;
  }
}

TEST_F(ModFormat, TheHeaderBecomesAFourTrackAdlibSong) {
  ModuleBytes module;
  module.title("MY SONG TITLE HERE!!");
  for (int k = 1; k <= 31; ++k) module.sample_name(k, "SAMPLE " + std::to_string(k) + " NAME WITH 22");
  module.length(10);
  // 127 is beyond the length of 10, so the restart position becomes 0.
  module.restart(127);  // beyond the length: playing restarts at 0
  const uint8_t orders[] = {0, 1, 2, 1, 0, 3, 3, 2, 1, 0};
  for (int i = 0; i < 10; ++i) module.order(i, orders[i]);
  module.patterns(4);
  program.song.timer_divisor = 0x2000;
  ASSERT_TRUE(load(module));
  const Song& s = program.song;
  EXPECT_EQ(s.song_length, 10);
  EXPECT_EQ(s.restart_position, 0);
  EXPECT_EQ(s.pattern_count, 4);
  EXPECT_EQ(s.tracks, 4);
  EXPECT_EQ(s.max_patterns, 64);
  EXPECT_EQ(s.active_device, 2);
  EXPECT_EQ(program.session.device_choice, 1);
  // The loader sets its own timer divisor; the 0x2000 set before the load must not survive.
  EXPECT_EQ(s.timer_divisor, 0x428F);
  EXPECT_EQ(program.session.position, 0);
  EXPECT_EQ(read_name_field(program.song.song_header, song_name_offset), "MY SONG TITLE HERE!!");
  for (int k = 1; k <= 31; ++k)
    EXPECT_EQ(read_name_field(program.song.song_header, instrument_name_offset(k)),
              ("SAMPLE " + std::to_string(k) + " NAME WITH 22").substr(0, 20));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order_entry(program.song.song_header, i), orders[i]);

  // The NAME field shows the last name loaded, on a cleared field (26 characters at width 2).
  EXPECT_EQ(::nw::test::read_trimmed(machine.frame(), 43, 101, 26, 12, 2), "SAMPLE 31 NAME WITH");
  // No pixel on row 103 may be colour 0 anywhere along the 26-character field, so the field was
  // cleared before drawing.
  for (int x = 43; x < 251; ++x) EXPECT_NE(machine.pixel(x, 103), 0) << "field cleared at " << x;
}

TEST_F(ModFormat, RestartAndLengthAreKeptInsideTheSong) {
  struct Case {
    uint8_t length, restart;
    int song_length, restart_position;
  } cases[] = {{10, 127, 10, 0}, {10, 9, 10, 9}, {10, 10, 10, 0}, {0, 0, 1, 0}, {0, 3, 1, 0}, {128, 127, 128, 127}};
  for (const Case& c : cases) {
    ModuleBytes module;
    module.length(c.length);
    module.restart(c.restart);
    module.patterns(1);
    ASSERT_TRUE(load(module));
    EXPECT_EQ(program.song.song_length, c.song_length) << int(c.length) << "/" << int(c.restart);
    EXPECT_EQ(program.song.restart_position, c.restart_position) << int(c.length) << "/" << int(c.restart);
  }
}

TEST_F(ModFormat, HighestOrder63FillsTheStoreExactly) {
  ModuleBytes module;
  module.length(2);
  module.order(0, 5);
  // Order entries past the song length still count toward the pattern total, so pattern 63 makes
  // 64 patterns.
  module.order(100, 63);  // beyond the length, still counted
  module.patterns(64);
  module.cell(63, 63, 3, 57, 0x21, 0xC, 0x40);
  module.cell(0, 0, 0, 1712, 1, 0, 0);
  ASSERT_TRUE(load(module));
  EXPECT_EQ(program.song.pattern_count, 64);
  // With 1024 bytes per pattern, the last cell of pattern 63 occupies 65532..65535, the last four
  // bytes of the store. Its period 57 becomes note 0x4C, and volume 0x40 becomes effect 5 with
  // parameter 15.
  EXPECT_EQ(program.song.pattern_store.at(65532), 0x4C);
  EXPECT_EQ(program.song.pattern_store.at(65533), 0x21);
  EXPECT_EQ(program.song.pattern_store.at(65534), 5);
  EXPECT_EQ(program.song.pattern_store.at(65535), 15);
  EXPECT_EQ(program.song.pattern_store.at(0), 0x01);
}

TEST_F(ModFormat, AFileThatIsNoModuleAsksAndChangesNothing) {
  ModuleBytes module;
  module.title("NOT TO BE SEEN");
  module.length(5);
  module.order(0, 2);
  // "6CHN" replaces "M.K.", so the file is no 4-channel module even though its header is otherwise
  // valid.
  module.set_text(1080, "6CHN");
  module.patterns(3);
  open_song(4);
  fill_pattern(program.song.pattern_store, 0, 65536, 1);
  fill_pattern(program.song.song_header, 0, 65536, 2);
  const SongSnapshot before(program);
  // Scripts the user's answer to the error box that the refused load shows.
  machine.press("O", 5);  // the user answers the box
  EXPECT_FALSE(load(module));
  EXPECT_EQ(status(), "ERROR: NOT A 4 CHANELS 31 INSTRUMENT AMIGA MODULE!");
  // script_done shows the box consumed the scripted key, so it waited for an answer before
  // load_module returned.
  EXPECT_TRUE(machine.script_done()) << "the box waited for its answer";
  before.expect_same_as(program);

  // A file too short to reach the signature is no module either.
  machine.press("O", 5);
  // 600 bytes stop short of the signature at 1080, so the file is refused as no module, with the
  // same message text.
  write_bytes(path("TINY.MOD"), Bytes(600, 'A'));
  EXPECT_FALSE(load_module(program, path("TINY.MOD")));
  EXPECT_EQ(status(), not_a_four_channel_module);
  before.expect_same_as(program);
}

TEST_F(ModFormat, MorePatternsThanTheStoreHoldsIsRefused) {
  ModuleBytes module;
  module.length(1);
  // Order entry 64 asks for 65 patterns, one more than the 64 KiB store holds.
  module.order(127, 64);
  module.patterns(65);
  fill_pattern(program.song.pattern_store, 0, 65536, 3);
  const SongSnapshot before(program);
  EXPECT_FALSE(load(module));
  EXPECT_EQ(status(), "ERROR: MODULE HAS MORE THAN 64 PATTERNS!");
  before.expect_same_as(program);
}

TEST_F(ModFormat, AMissingModuleReports53) {
  const SongSnapshot before(program);
  EXPECT_FALSE(load_module(program, path("NONE.MOD")));
  EXPECT_EQ(status(), error_text(53));
  before.expect_same_as(program);
}

TEST_F(ModFormat, AModuleCutInItsPatternsLoadsWhatItHoldsAndSaysSo) {
  ModuleBytes module;
  module.length(2);
  module.order(1, 1);
  module.patterns(2);
  module.cell(0, 10, 2, 856, 3, 0, 0);
  module.cell(1, 63, 3, 856, 4, 0, 0);
  // The file now ends halfway through pattern 1: its first 512 bytes are rows 0 to 31.
  module.bytes.resize(1084 + 1024 + 512);  // pattern 1 ends after row 31
  fill_pattern(program.song.pattern_store, 0, 65536, 4);
  ASSERT_TRUE(load(module));
  EXPECT_EQ(status(), "WARNING: MODULE IS CUT SHORT, MISSING NOTES LEFT EMPTY!");
  EXPECT_EQ(program.song.pattern_count, 2);
  EXPECT_EQ(cell_at(0, 10, 2), (Bytes{0x11, 3, 0, 0}));
  // Rows 32 to 63 of pattern 1 come out zero even though the store was filled with bytes
  // beforehand, so the missing part is cleared rather than left stale.
  for (int row = 32; row < 64; ++row)
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(cell_at(1, row, ch), Bytes(4, 0)) << row << "/" << ch;
}

}  // namespace
}  // namespace nw::testing
