/*
 * Checks that save_module turns a song into a four-channel "M.K." module and that load_module
 * reads it back into a second Program on its own HeadlessMachine. The fixture's put writes the
 * note, instrument, effect and parameter bytes of one cell into the song's pattern store. Its
 * module_cell slices one 4-byte cell out of a saved file. Each test opens a song through the
 * fixture and saves it. It then checks raw cells or a reload, or checks that a refusal leaves a
 * status message and no file.
 */
#include "shell/song_io.h"
#include "files/mod_format.h"
#include "files_fixture.h"

namespace nw::testing {
namespace {

struct ModWriter : FilesFixture {
  void put(int pattern, int row, int track, uint8_t note, uint8_t instrument, uint8_t effect = 0, uint8_t x = 0) {
    // The four bytes of a cell lie one after another from the offset cell_offset gives for the
    // song's track count.
    const uint16_t at = cell_offset(program.song.tracks, pattern, row, track);
    program.song.pattern_store.at(at) = note;
    program.song.pattern_store.at(at + 1) = instrument;
    program.song.pattern_store.at(at + 2) = effect;
    program.song.pattern_store.at(at + 3) = x;
  }
  static Bytes module_cell(const Bytes& file, int pattern, int row, int channel) {
    // Module patterns start after a 1084-byte header and take 1024 bytes each, 16 per row and 4
    // per channel. Pattern 1, row 5, channel 1 is at 1084 + 1024 + 80 + 4 = 2192.
    const size_t at = 1084 + static_cast<size_t>(pattern) * 1024 + row * 16 + channel * 4;
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 4));
  }
};

TEST_F(ModWriter, AWrittenModuleLoadsBackWithItsNotesAndInstruments) {
  open_song(4);
  program.song.pattern_count = 3;
  program.song.song_length = 4;
  program.song.restart_position = 2;
  set_name(program.song, 0, "ROUND TRIP");
  for (int k = 1; k <= 31; ++k) set_name(program.song, k, "VOICE " + std::to_string(k));
  const uint8_t orders[] = {0, 2, 1, 2};
  for (int i = 0; i < 4; ++i) set_order_entry(program.song, i, orders[i]);
  // Every note of octaves 0 to 4 once, with instruments across both nibbles.
  int n = 0;
  for (int o = 0; o < 5; ++o)
    for (int s = 1; s <= 12; ++s, ++n) put(n / 64 % 3, n % 64, n % 4, static_cast<uint8_t>(o * 16 + s), static_cast<uint8_t>(n + 1));
  ASSERT_TRUE(save_module(program, path("ROUND.MOD")));
  EXPECT_EQ(status(), "");
  const Bytes file = read_bytes(path("ROUND.MOD"));
  ASSERT_EQ(file.size(), 1084u + 3 * 1024);
  EXPECT_EQ(std::string(file.begin() + 1080, file.begin() + 1084), "M.K.");
  // Record 1 begins at byte 20, so bytes 40 to 49 are the tail of its 22-byte name and its length,
  // finetune, volume and loop words.
  EXPECT_EQ(Bytes(file.begin() + 40, file.begin() + 50), Bytes(10, 0)) << "sample values of record 1 all 0";

  HeadlessMachine other;
  Program later(other.machine());
  ASSERT_TRUE(load_module(later, path("ROUND.MOD")));
  EXPECT_EQ(later.status_message, "60 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");
  EXPECT_EQ(later.song.pattern_count, 3);
  EXPECT_EQ(later.song.song_length, 4);
  EXPECT_EQ(later.song.restart_position, 2);
  EXPECT_EQ(read_name_field(later.song.song_header, song_name_offset), "ROUND TRIP");
  EXPECT_EQ(read_name_field(later.song.song_header, instrument_name_offset(31)), "VOICE 31");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(order_entry(later.song.song_header, i), orders[i]);
  // Each pattern is 64 rows of 4 tracks, 256 cells. Only note and instrument bytes are compared,
  // because effects are not written.
  for (int c = 0; c < 3 * 256; ++c) {
    EXPECT_EQ(later.song.pattern_store.at(4 * c), program.song.pattern_store.at(4 * c)) << "note of cell " << c;
    EXPECT_EQ(later.song.pattern_store.at(4 * c + 1), program.song.pattern_store.at(4 * c + 1)) << "instrument of cell " << c;
  }
}

TEST_F(ModWriter, NotesAModuleCannotSayAreWrittenWithoutAPeriod) {
  open_song(4);
  put(0, 0, 0, 0x11, 0x3A, 0xC, 0x20);  // effects are not written
  put(0, 1, 1, 0x51, 0x07);             // octave 5
  put(0, 2, 2, 0x1D, 0x07);             // semitone 13
  put(0, 3, 3, 0x10, 0x07);             // semitone 0
  put(0, 4, 0, 0x00, 0x12);             // no note, instrument only
  ASSERT_TRUE(save_module(program, path("ODD.MOD")));
  const Bytes file = read_bytes(path("ODD.MOD"));
  // The instrument's high nibble sits above the 12-bit period in bytes 0 and 1, and its low nibble
  // above the effect in byte 2. So 0x3A splits into 0x3 and 0xA around period 856 for note 0x11.
  EXPECT_EQ(module_cell(file, 0, 0, 0), (Bytes{0x33, 0x58, 0xA0, 0x00}));  // 856 = 0x358
  // Notes outside octaves 0 to 4 or semitones 1 to 12 get period 0, but they keep instrument 7 in
  // byte 2.
  EXPECT_EQ(module_cell(file, 0, 1, 1), (Bytes{0x00, 0x00, 0x70, 0x00}));
  EXPECT_EQ(module_cell(file, 0, 2, 2), (Bytes{0x00, 0x00, 0x70, 0x00}));
  EXPECT_EQ(module_cell(file, 0, 3, 3), (Bytes{0x00, 0x00, 0x70, 0x00}));
  EXPECT_EQ(module_cell(file, 0, 4, 0), (Bytes{0x10, 0x00, 0x20, 0x00}));
}

TEST_F(ModWriter, ASongOfFewerTracksFillsTheFirstChannels) {
  open_song(2, 0, 1);
  program.song.pattern_count = 2;
  program.song.song_length = 2;
  set_order_entry(program.song, 1, 1);
  put(1, 5, 1, 0x21, 9);
  ASSERT_TRUE(save_module(program, path("TWO.MOD")));
  const Bytes file = read_bytes(path("TWO.MOD"));
  ASSERT_EQ(file.size(), 1084u + 2 * 1024);
  // Octave 2 semitone 1 gives 428, half of octave 1's 856. A two-track song still writes
  // four-channel patterns, with channels 2 and 3 left empty.
  EXPECT_EQ(module_cell(file, 1, 5, 1), (Bytes{0x01, 0xAC, 0x90, 0x00}));  // 428 = 0x1AC
  for (int ch : {2, 3}) EXPECT_EQ(module_cell(file, 1, 5, ch), Bytes(4, 0));
}

TEST_F(ModWriter, PatternsNoPositionPlaysStillComeBack) {
  open_song(4);
  program.song.pattern_count = 5;
  program.song.song_length = 2;  // plays patterns 0 and 0; 1 to 4 exist all the same
  set_order_entry(program.song, 1, 0);
  set_order_entry(program.song, 40, 9);  // left over beyond the length
  put(4, 63, 3, 0x4C, 2);
  ASSERT_TRUE(save_module(program, path("SPARE.MOD")));
  HeadlessMachine other;
  Program later(other.machine());
  ASSERT_TRUE(load_module(later, path("SPARE.MOD")));
  EXPECT_EQ(later.status_message, "");
  EXPECT_EQ(later.song.pattern_count, 5);
  EXPECT_EQ(later.song.pattern_store.at(cell_offset(4, 4, 63, 3)), 0x4C);
  // An order entry past the song length comes back as 0, not the 9 set here.
  EXPECT_EQ(order_entry(later.song.song_header, 40), 0);
}

TEST_F(ModWriter, SongsAModuleCannotHoldAreRefused) {
  struct Case {
    const char* what;
    int voices, device_choice, pattern_count, song_length;
    const char* message;
  } cases[] = {
      {"5 tracks", 5, 1, 1, 1, "ERROR: A MODULE HOLDS 4 TRACKS AT MOST!"},
      {"129 positions", 4, 1, 1, 129, "ERROR: A MODULE HOLDS 128 POSITIONS AT MOST!"},
      {"256 positions", 1, 0, 1, 256, "ERROR: A MODULE HOLDS 128 POSITIONS AT MOST!"},
      {"65 patterns of one track", 1, 0, 65, 1, "ERROR: A MODULE HOLDS 64 PATTERNS AT MOST!"},
  };
  for (const Case& c : cases) {
    {
      // Song and session are reset before each case, so every refused case starts from an empty
      // song.
      Song empty;
      replace_song(program.song, empty);
    }
    program.session = Session{};
    open_song(c.voices, c.device_choice, c.device_choice + 1);
    program.song.pattern_count = c.pattern_count;
    program.song.song_length = c.song_length;
    EXPECT_FALSE(save_module(program, path("NO.MOD"))) << c.what;
    EXPECT_EQ(status(), c.message) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path("NO.MOD"))) << c.what;
  }
}

}  // namespace
}  // namespace nw::testing
