// The recovery copy's bytes: the song file SAVE NWT writes, the session values, and a guard that
// lets no damaged copy through.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "files/nwt_format.h"
#include "files/recovery_format.h"
#include "song/session.h"
#include "song/song_layout.h"

namespace nw {
namespace {

struct RecoveryFormat : ::testing::Test {
  Song song;
  RecoveryState state{2, 4, 3, 1, 17, 5, 0x0102, "TUNE.NWT", "songs/TUNE"};

  void SetUp() override {
    Session session;
    session.voices = 2;
    start_song(song, session, 2);
    set_song_value(song, SongValue::pattern_count, 2);
    set_song_value(song, SongValue::song_length, 4);
    set_name(song, 0, "recovered");
    // One nonzero pattern byte, so a copy that lost or moved the pattern data would no longer
    // reproduce `write_nwt`'s bytes.
    set_store_byte(song, SongStore::pattern_store, cell_offset(2, 1, 5, 1), 0x25);
  }
};

TEST_F(RecoveryFormat, StartsWithTheSongFileAndReadsBackWhole) {
  const FileImage image = write_recovery(song, state);
  ASSERT_TRUE(image.ok());
  const std::vector<uint8_t> nwt = write_nwt(song);
  // The copy must be strictly longer than the song file, because the session lines and the guard
  // follow the NWT bytes.
  ASSERT_GT(image.bytes.size(), nwt.size());
  EXPECT_TRUE(std::equal(nwt.begin(), nwt.end(), image.bytes.begin())) << "a copy set aside opens with LOAD NWT";

  Song read;
  RecoveryState read_state;
  const SongParse parse = parse_recovery(image.bytes, read, read_state);
  ASSERT_TRUE(parse.loaded) << parse.status;
  // The song is compared through its NWT bytes, so any difference in what the song file stores
  // shows here.
  EXPECT_EQ(write_nwt(read), nwt);
  EXPECT_EQ(read_state, state);
}

TEST_F(RecoveryFormat, NamesWithLineBreaksAndPercentSignsComeBackAsTheyWere) {
  // A raw line break would end a session line early, and a raw percent sign would be read as an
  // escape; the name must come back unchanged anyway.
  state.song_file_name = "100% new\nline\r.nwt";
  // This is text that looks like an escape. It checks that the writer escapes the percent sign
  // itself, so the reader does not turn it into a line break.
  state.song_file_base = "%0A";
  Song read;
  RecoveryState read_state;
  ASSERT_TRUE(parse_recovery(write_recovery(song, state).bytes, read, read_state).loaded);
  EXPECT_EQ(read_state, state);
}

TEST_F(RecoveryFormat, EveryChangedByteAndEveryCutIsRefusedAndLeavesTheSongAlone) {
  const std::vector<uint8_t> good = write_recovery(song, state).bytes;
  Song target;
  RecoveryState target_state;
  const std::vector<uint8_t> untouched = write_nwt(song);
  // `untouched` is taken before this call, because after it `song` no longer holds the song.
  replace_song(target, song);  // `song` is now empty; the target holds the song
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    // One bit is flipped per copy, and the bit moves with the byte's position: byte 0 gets 0x01
    // and byte 9 gets 0x02. Every byte is changed, and all eight bit positions are used.
    bad[i] ^= static_cast<uint8_t>(1u << (i % 8));
    const SongParse parse = parse_recovery(bad, target, target_state);
    ASSERT_FALSE(parse.loaded) << "byte " << i;
    // Every single-bit change gives the same status, whether it falls in the NWT part, the session
    // lines or the guard.
    ASSERT_EQ(parse.status, "RECOVERY COPY DAMAGED!");
  }
  // Cuts go 0, 7, 14 and so on, and stop before the full length, so every one of them is
  // incomplete.
  for (size_t length = 0; length < good.size(); length += 7) {
    const std::span<const uint8_t> cut(good.data(), length);
    ASSERT_FALSE(parse_recovery(cut, target, target_state).loaded) << "cut to " << length;
  }
  // After all these refusals the target song and state are exactly as before, so a refused copy
  // never writes anything partly.
  EXPECT_EQ(write_nwt(target), untouched);
  EXPECT_EQ(target_state, RecoveryState{});
}

// A copy whose guard is right but whose values the program cannot take (a bad writer, not a bad
// disk) is refused as well.
TEST_F(RecoveryFormat, ValuesOutOfRangeAreRefusedEvenWithAGoodGuard) {
  // The song file, the session lines given, and a footer that is right for them.
  const auto framed = [&](const std::string& lines) {
    // The song file's size is kept because the footer records where the song ends and the session
    // text begins.
    std::vector<uint8_t> bytes = write_nwt(song);
    const size_t nwt_size = bytes.size();
    const std::string text = "NOTEWRIGHT RECOVERY 1\n" + lines;
    bytes.insert(bytes.end(), text.begin(), text.end());
    // `crc32(0, nullptr, 0)` is zlib's starting value. The checksum covers the NWT bytes and the
    // session text, but not the footer itself.
    const auto crc = ::crc32(::crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    // "NWRECOVER ", eight hex digits, a space, eight more and a newline make 28 characters. The
    // 29th byte holds snprintf's terminating zero, which is not inserted.
    char footer[29];
    std::snprintf(footer, sizeof footer, "NWRECOVER %08X %08X\n", static_cast<unsigned>(nwt_size),
                  static_cast<unsigned>(crc));
    bytes.insert(bytes.end(), footer, footer + 28);
    return bytes;
  };
  Song read;
  RecoveryState read_state;
  // Octave 15 is taken while 16 is refused below. "A%25B" decodes to "A%B".
  ASSERT_TRUE(parse_recovery(framed("octave=15\nfile=A%25B\n"), read, read_state).loaded);
  EXPECT_EQ(read_state.current_octave, 15);
  EXPECT_EQ(read_state.song_file_name, "A%B");
  // The guard is right for each of these, so only the values decide. They include an empty value,
  // the cut escape "%4", a line with no '=', and a last line with no newline.
  for (const char* lines : {"octave=16\n", "voices=0\n", "device_choice=3\n", "position=-1\n", "colour=7\n",
                            "octave=\n", "file=%4\n", "no equals sign\n", "octave=1"}) {
    EXPECT_FALSE(parse_recovery(framed(lines), read, read_state).loaded) << lines;
  }
}

TEST_F(RecoveryFormat, NoSongNoCopy) {
  Song closed;
  // A song that was never started gives neither an ok image nor any bytes.
  const FileImage image = write_recovery(closed, state);
  EXPECT_FALSE(image.ok());
  EXPECT_TRUE(image.bytes.empty());
}

}  // namespace
}  // namespace nw
