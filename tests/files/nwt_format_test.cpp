/*
 * Checks the NWT song file that save_song writes and load_song reads. The file is a 50-byte text
 * header ending in 0x1A, then three binary bytes, a 4352-byte header region from the order list
 * on, the pattern bytes and an 11-byte tag. The fixture's make_song fills every stored byte, and
 * Fresh stands for a later run by loading into a Program on its own HeadlessMachine. Damaged and
 * cut files are checked against a SongSnapshot taken beforehand. A failed load must leave the held
 * song, its stores and the session as they were.
 */
#include "shell/song_io.h"
#include "files/file_texts.h"
#include "files/nwt_format.h"
#include "files_fixture.h"

namespace nw::testing {
namespace {

struct NwtFormat : FilesFixture {
  // A finished song: `tracks` voices on AdLib, every stored byte of its patterns and header set.
  void make_song(int voices, int device_choice, int pattern_count, int song_length, int restart) {
    // The device passed is one above device_choice, the same relation that active_device has to
    // device_choice after a load.
    open_song(voices, device_choice, device_choice + 1);
    program.song.pattern_count = pattern_count;
    program.song.song_length = song_length;
    program.song.restart_position = restart;
    program.song.timer_divisor = 0x2345;
    set_name(program.song, 0, "FULL SONG");
    fill_pattern(program.song.song_header, order_list_offset, 4352, 11);
    // Only the bytes a file carries are filled: tracks × patterns × 256. For example, 4 × 64 × 256
    // = 65536.
    fill_pattern(program.song.pattern_store, 0, static_cast<size_t>(program.song.tracks) * pattern_count * 256, 12);
  }
  // A second program on its own machine: what a later run of the tracker would load.
  struct Fresh {
    HeadlessMachine machine;
    Program program{machine.machine()};
  };
};

TEST_F(NwtFormat, AnEmptyFourTrackSongSavesAsTheDocumentedBytes) {
  open_song(4);
  set_name(program.song, 0, "EMPTY");
  ASSERT_TRUE(save_song(program, path("EMPTY.NWT")));
  const Bytes file = read_bytes(path("EMPTY.NWT"));
  // 5440 = 50 header bytes + 3 + 4352 + 1024 for one four-track pattern + 11 tag bytes.
  ASSERT_EQ(file.size(), 5440u);

  Bytes header = text_bytes("NWRIT EMPTY");
  header.resize(26, 0);  // the name's zero bytes stay inside the header
  // Hex fields run from byte 27: tracks less one (03), pattern count less one (00), song length
  // (01) and restart (00). Then come eight digits of the file size less 50: 5440 − 50 = 5390 =
  // 0x150E.
  for (uint8_t c : text_bytes(" 03 00 01 00 0000150E  ")) header.push_back(c);
  header.push_back(0x1A);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 50), header);
  // The timer divisor 0x428F comes low byte first, followed by the device byte 2.
  EXPECT_EQ(Bytes(file.begin() + 50, file.begin() + 53), (Bytes{0x8F, 0x42, 0x02}));
  EXPECT_EQ(Bytes(file.begin() + 53, file.end() - 11), Bytes(4352 + 1024, 0));
  EXPECT_EQ(Bytes(file.end() - 11, file.end()), text_bytes("[ZEPH-LUMA]"));
  EXPECT_EQ(status(), "");

  Fresh later;
  ASSERT_TRUE(load_song(later.program, path("EMPTY.NWT")));
  const Song& s = later.program.song;
  EXPECT_EQ(s.tracks, 4);
  EXPECT_EQ(s.max_patterns, 64);
  EXPECT_EQ(s.pattern_count, 1);
  EXPECT_EQ(s.song_length, 1);
  EXPECT_EQ(s.restart_position, 0);
  EXPECT_EQ(later.program.session.voices, 4);
  // The stored device is device_choice + 1, so device 2 loads as choice 1.
  EXPECT_EQ(s.active_device, 2);
  EXPECT_EQ(later.program.session.device_choice, 1);
  EXPECT_EQ(s.timer_divisor, 0x428F);
  EXPECT_EQ(read_name_field(later.program.song.song_header, song_name_offset), "EMPTY");
  EXPECT_EQ(later.program.status_message, "");
}

TEST_F(NwtFormat, FullSongsComeBackByteForByteIncludingWholeStores) {
  struct Case {
    int voices, device_choice, pattern_count, song_length, restart;
  } cases[] = {
      {4, 1, 64, 200, 17},  // 4 x 64: a pattern block of exactly 65536 bytes
      {2, 0, 128, 256, 255},  // 2 x 128, on the speaker, full length
      {1, 1, 256, 3, 2},      // 1 x 256
      {9, 2, 14, 5, 4},       // 18 tracks on the Sound Blaster Pro
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.voices << " voices, " << c.pattern_count << " patterns");
    // Both stores are zeroed so that bytes left from the previous case cannot pass the comparisons
    // below.
    program.song.pattern_store.fill(0);
    program.song.song_header.fill(0);
    {
      Song empty;
      replace_song(program.song, empty);
    }
    program.session = Session{};
    make_song(c.voices, c.device_choice, c.pattern_count, c.song_length, c.restart);
    const size_t pattern_bytes = static_cast<size_t>(program.song.tracks) * c.pattern_count * 256;
    ASSERT_TRUE(save_song(program, path("FULL.NWT")));
    const Bytes file = read_bytes(path("FULL.NWT"));
    ASSERT_EQ(file.size(), 50 + 3 + 4352 + pattern_bytes + 11);
    char length_field[9];
    // The field holds eight upper-case hex digits of everything after the 50-byte header, and
    // occupies bytes 39 to 46.
    std::snprintf(length_field, sizeof length_field, "%08zX", file.size() - 50);
    EXPECT_EQ(std::string(file.begin() + 39, file.begin() + 47), length_field);

    Fresh later;
    ASSERT_TRUE(load_song(later.program, path("FULL.NWT")));
    const Song& s = later.program.song;
    EXPECT_EQ(s.tracks, program.song.tracks);
    EXPECT_EQ(s.pattern_count, c.pattern_count);
    EXPECT_EQ(s.song_length, c.song_length);
    EXPECT_EQ(s.restart_position, c.restart);
    EXPECT_EQ(s.active_device, c.device_choice + 1);
    EXPECT_EQ(s.timer_divisor, 0x2345);
    EXPECT_TRUE(std::equal(program.song.pattern_store.bytes.begin(), program.song.pattern_store.bytes.begin() + pattern_bytes,
                           later.program.song.pattern_store.bytes.begin()));
    // The header region up to the stored part of record 64 (its name is not in the file).
    EXPECT_TRUE(std::equal(program.song.song_header.bytes.begin(), program.song.song_header.bytes.begin() + 4372,
                           later.program.song.song_header.bytes.begin()));
  }
}

TEST_F(NwtFormat, AFullLengthSongIsWrittenAs00AndLoadsAs256) {
  open_song(1);
  program.song.song_length = 256;
  ASSERT_TRUE(save_song(program, path("LONG.NWT")));
  const Bytes file = read_bytes(path("LONG.NWT"));
  // The length field has two digits, so 256 is written as 00 and a load reads 00 as 256.
  EXPECT_EQ(std::string(file.begin() + 32, file.begin() + 35), " 00");
  Fresh later;
  ASSERT_TRUE(load_song(later.program, path("LONG.NWT")));
  EXPECT_EQ(later.program.song.song_length, 256);
}

TEST_F(NwtFormat, AHexFieldEndsAtItsFirstNonDigit) {
  open_song(1);
  ASSERT_TRUE(save_song(program, path("ONE.NWT")));
  Bytes file = read_bytes(path("ONE.NWT"));
  // The tracks field at 27 and 28 becomes 0G. Reading stops at G and leaves 0, which stands for
  // one track since the field holds tracks less one.
  file[27] = '0';
  file[28] = 'G';
  write_bytes(path("ONE.NWT"), file);
  Fresh later;
  ASSERT_TRUE(load_song(later.program, path("ONE.NWT")));
  EXPECT_EQ(later.program.song.tracks, 1);
  EXPECT_EQ(later.program.session.voices, 1);
}

// Files the program cannot take leave whatever song it held exactly as it was.
TEST_F(NwtFormat, BadFilesAreRejectedBeforeAnythingChanges) {
  open_song(4);
  program.song.pattern_count = 2;
  ASSERT_TRUE(save_song(program, path("GOOD.NWT")));
  const Bytes good = read_bytes(path("GOOD.NWT"));
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
    std::string_view message;
  } cases[] = {
      {"wrong magic", 0, "NWRITX", not_a_good_format},
      {"19 tracks", 27, "12", not_a_good_format},
      {"65 patterns of 4 tracks", 30, "40", not_a_good_format},
      {"restart beyond the length", 36, "01", not_a_good_format},
      {"no device", 52, std::string(1, '\0'), not_a_good_format},
      {"device 4", 52, "\x04", not_a_good_format},
  };
  // Both stores and the play position are given non-empty values before the snapshot, so any byte
  // a failed load touched would show.
  fill_pattern(program.song.pattern_store, 0, 65536, 5);
  fill_pattern(program.song.song_header, 0, 65536, 6);
  program.session.position = 1;
  const SongSnapshot before(program);
  for (const Case& c : cases) {
    Bytes file = good;
    // Each case overwrites a copy of the good file at its offset. 12 in the tracks field is 18,
    // meaning 19 tracks. 40 in the pattern field means 65 patterns. Byte 52 is the device.
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.at));
    write_bytes(path("BAD.NWT"), file);
    EXPECT_FALSE(load_song(program, path("BAD.NWT"))) << c.what;
    EXPECT_EQ(status(), c.message) << c.what;
    before.expect_same_as(program);
  }
}

TEST_F(NwtFormat, AFileEndingBeforeItsPatternsIsReportedAndChangesNothing) {
  open_song(4);
  program.song.pattern_count = 3;
  ASSERT_TRUE(save_song(program, path("CUT.NWT")));
  const Bytes whole = read_bytes(path("CUT.NWT"));
  fill_pattern(program.song.pattern_store, 0, 65536, 7);
  const SongSnapshot before(program);
  // The file is cut inside the text header, one byte before the device, inside the header region,
  // and one byte short of the last pattern byte before the tag.
  for (size_t keep : {size_t{30}, size_t{52}, size_t{4000}, whole.size() - 12}) {
    write_bytes(path("CUT.NWT"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
    EXPECT_FALSE(load_song(program, path("CUT.NWT"))) << keep;
    EXPECT_EQ(status(), file_too_short) << keep;
    before.expect_same_as(program);
  }
  // The author tag is not song data: a file without it still loads.
  write_bytes(path("CUT.NWT"), Bytes(whole.begin(), whole.end() - 11));
  Fresh later;
  EXPECT_TRUE(load_song(later.program, path("CUT.NWT")));
  EXPECT_EQ(later.program.song.pattern_count, 3);
}

TEST_F(NwtFormat, NothingIsSavedWithoutASong) {
  // The fixture's program has opened no song here.
  EXPECT_FALSE(save_song(program, path("NONE.NWT")));
  EXPECT_EQ(status(), no_song_in_memory);
  EXPECT_FALSE(std::filesystem::exists(path("NONE.NWT")));
}

}  // namespace
}  // namespace nw::testing
