/*
 * Checks the song model on a Song and Session pair: layout arithmetic for the 16-bit pattern
 * store, what starting and closing a song set, how the length, position, pattern and restart steps
 * are held in range, and how name fields are read and written.
 */
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "song/session.h"
#include "song/song.h"

namespace nw {
namespace {

struct SongFixture : ::testing::Test {
  Song song;
  Session session;
  void open_song(int voices, int device_choice, int device) {
    session.voices = voices;
    session.device_choice = device_choice;
    start_song(song, session, device);
  }
};

TEST_F(SongFixture, LayoutEdgesWrapAndFit) {
  // The expected offset fits 4-byte cells, 16-byte rows and 1024-byte patterns at four tracks: 63
  // * 1024 + 63 * 16 + 3 * 4 = 65532, the store's last cell.
  EXPECT_EQ(cell_offset(4, 63, 63, 3), 65532);
  EXPECT_EQ(cell_offset(4, 64, 0, 0), 0);  // a pattern beyond the store aliases pattern 0
  // Entry 0 is never checked; each other entry is 65536 / (256 * tracks) rounded down, so 3 tracks
  // give 65536 / 768 = 85 and 18 tracks give 65536 / 4608 = 14.
  const int expected[] = {0, 256, 128, 85, 64, 51, 42, 36, 32, 28, 25, 23, 21, 19, 18, 17, 16, 15, 14};
  for (int tracks = 1; tracks <= 18; ++tracks) EXPECT_EQ(max_patterns_for(tracks), expected[tracks]) << tracks;
}

TEST_F(SongFixture, StartingDoublesTracksOnlyForSbpChoice) {
  // Nine voices with device choice 2 give 18 tracks, which fit 14 patterns, as in the table above.
  open_song(9, 2, 3);
  EXPECT_EQ(song.tracks, 18);
  EXPECT_EQ(song.max_patterns, 14);
  Song other;
  Session other_session;
  other_session.voices = 1;
  other_session.device_choice = 0;
  start_song(other, other_session, 3);  // SBP button with DEVICE SPK: one track
  EXPECT_EQ(other.tracks, 1);
  EXPECT_EQ(other.active_device, 3);
}

TEST_F(SongFixture, CloseZeroesStoresAndKeepsTracks) {
  open_song(4, 1, 2);
  song.pattern_store.at(100) = 7;
  song.song_header.at(20) = 3;
  session.position = 2;
  song.song_length = 5;
  song.timer_divisor = 0x100F;
  // Closing zeroes both stores and the position but keeps tracks and voices; the length returns to
  // 1 and the divisor to 0x428F, not to zero.
  close_song(song, session);
  EXPECT_EQ(song.active_device, 0);
  EXPECT_EQ(song.tracks, 4);
  EXPECT_EQ(session.voices, 4);
  EXPECT_EQ(song.pattern_store.at(100), 0);
  EXPECT_EQ(song.song_header.at(20), 0);
  EXPECT_EQ(session.position, 0);
  EXPECT_EQ(song.song_length, 1);
  EXPECT_EQ(song.timer_divisor, 0x428F);
}

TEST_F(SongFixture, StepRules) {
  open_song(4, 1, 2);
  // Length up at 256 stays at 256 and clears order entry 255.
  song.song_length = 256;
  set_order_entry(song, 255, 9);
  length_up(song);
  EXPECT_EQ(song.song_length, 256);
  EXPECT_EQ(order_entry(song.song_header, 255), 0);
  // Position up stops at 255 and at the length.
  session.position = 255;
  position_up(session, song);
  EXPECT_EQ(session.position, 255);
  song.song_length = 3;
  session.position = 2;
  position_up(session, song);
  EXPECT_EQ(session.position, 2);
  // Length down lowers position and restart.
  song.restart_position = 2;
  set_order_entry(song, 1, 5);
  // Length 3 becomes 2, so position 2 falls to 1 and restart 2 falls to 1, and the current pattern
  // is then read from order entry 1, which holds 5.
  length_down(session, song);
  EXPECT_EQ(song.song_length, 2);
  EXPECT_EQ(session.position, 1);
  EXPECT_EQ(song.restart_position, 1);
  EXPECT_EQ(session.current_pattern, 5);
  // Pattern up is held below the pattern count and written to the order list.
  song.pattern_count = 2;
  session.current_pattern = 0;
  // With a pattern count of 2 only patterns 0 and 1 exist, so the second step is held at 1; that
  // value goes to order position 1, where the session stands.
  pattern_up(session, song);
  pattern_up(session, song);
  EXPECT_EQ(session.current_pattern, 1);
  EXPECT_EQ(order_entry(song.song_header, 1), 1);
  pattern_down(session, song);
  pattern_down(session, song);
  EXPECT_EQ(session.current_pattern, 0);
  // Restart stays inside the song.
  song.restart_position = 0;
  restart_up(song);
  restart_up(song);
  EXPECT_EQ(song.restart_position, 1);
  restart_down(song);
  restart_down(song);
  EXPECT_EQ(song.restart_position, 0);
}

TEST_F(SongFixture, PatternCountDownClearsAndRemaps) {
  open_song(4, 1, 2);
  song.pattern_count = 2;
  song.song_length = 3;
  session.current_pattern = 1;
  set_order_entry(song, 0, 1);
  set_order_entry(song, 1, 0);
  set_order_entry(song, 2, 1);
  set_order_entry(song, 3, 1);  // beyond the length: left alone
  for (int i = 0; i < 1024; ++i) song.pattern_store.at(static_cast<uint16_t>(1024 + i)) = 0xAA;
  song.pattern_store.at(0) = 0x11;
  // At four tracks pattern 1 is bytes 1024 to 2047; they are zeroed, the current pattern moves to
  // 0, and the played order entries that name 1 become 0.
  pattern_count_down(session, song);
  EXPECT_EQ(song.pattern_count, 1);
  EXPECT_EQ(session.current_pattern, 0);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(song.pattern_store.at(static_cast<uint16_t>(1024 + i)), 0);
  EXPECT_EQ(song.pattern_store.at(0), 0x11);
  EXPECT_EQ(order_entry(song.song_header, 0), 0);
  EXPECT_EQ(order_entry(song.song_header, 2), 0);
  EXPECT_EQ(order_entry(song.song_header, 3), 1);
  pattern_count_down(session, song);  // at 1: nothing
  EXPECT_EQ(song.pattern_count, 1);
  song.max_patterns = 64;
  for (int i = 0; i < 100; ++i) pattern_count_up(song);
  EXPECT_EQ(song.pattern_count, 64);
}

TEST(NameField, ZeroBytesAreSkippedNotEnds) {
  Buffer b;
  b.at(0) = 'A';
  b.at(5) = 'B';
  // The four zero bytes between 'A' and 'B' are passed over, so the two letters join.
  EXPECT_EQ(read_name_field(b, 0), "AB");
  Song song;
  song.song_header.at(25) = 'X';
  set_name(song, 0, "HELLO");
  EXPECT_EQ(song.song_header.at(4), 'O');
  EXPECT_EQ(song.song_header.at(5), 0);
  EXPECT_EQ(song.song_header.at(19), 0);
  EXPECT_EQ(song.song_header.at(25), 'X');  // the order list after the name is not touched
  set_name(song, 64, std::string(30, 'Z'));  // held at 20 characters
  EXPECT_EQ(read_name_field(song.song_header, instrument_name_offset(64)), std::string(20, 'Z'));
}

}  // namespace
}  // namespace nw
