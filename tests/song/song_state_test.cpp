/*
 * Checks layout arithmetic and the step rules on a SongState whose pattern store and song header
 * are held apart in a Buffers member. close_song, the order-list steps and pattern_count_down take
 * those buffers as arguments, while the plain numbers, voices and device choice included, live on
 * SongState itself.
 */
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "song/song_state.h"

namespace nw {
namespace {

// Buffers sits beside the state rather than inside it, so each test passes the stores to the calls
// that change them.
struct SongFixture : ::testing::Test {
  Buffers buffers;
  SongState song;
  void open_song(int voices, int device_choice, int device) {
    song.voices = voices;
    song.device_choice = device_choice;
    start_song(song, device);
  }
};

TEST_F(SongFixture, LayoutEdgesWrapAndFit) {
  // At four tracks the answer fits 16-byte rows and 1024-byte patterns: 63 * 1024 + 63 * 16 + 12 =
  // 65532.
  EXPECT_EQ(cell_offset(4, 63, 63, 3), 65532);
  EXPECT_EQ(cell_offset(4, 64, 0, 0), 0);  // a pattern beyond the store aliases pattern 0
  // The loop starts at 1, so entry 0 is unused; 65536 / (256 * 3) = 85 and 65536 / (256 * 18) = 14
  // show the rounding down.
  const int expected[] = {0, 256, 128, 85, 64, 51, 42, 36, 32, 28, 25, 23, 21, 19, 18, 17, 16, 15, 14};
  for (int tracks = 1; tracks <= 18; ++tracks) EXPECT_EQ(max_patterns_for(tracks), expected[tracks]) << tracks;
}

TEST_F(SongFixture, StartingDoublesTracksOnlyForSbpChoice) {
  open_song(9, 2, 3);
  EXPECT_EQ(song.tracks, 18);
  EXPECT_EQ(song.max_patterns, 14);
  SongState other;
  other.voices = 1;
  other.device_choice = 0;
  start_song(other, 3);  // SBP button with DEVICE SPK: one track
  EXPECT_EQ(other.tracks, 1);
  EXPECT_EQ(other.active_device, 3);
}

TEST_F(SongFixture, CloseZeroesStoresAndKeepsTracks) {
  open_song(4, 1, 2);
  buffers.pattern_store.at(100) = 7;
  buffers.song_header.at(20) = 3;
  song.position = 2;
  song.song_length = 5;
  song.timer_divisor = 0x100F;
  // close_song sees only the buffers it is given; it zeroes them and the position, keeps tracks
  // and voices, and resets the length to 1 and the divisor to 0x428F.
  close_song(song, buffers.pattern_store, buffers.song_header);
  EXPECT_EQ(song.active_device, 0);
  EXPECT_EQ(song.tracks, 4);
  EXPECT_EQ(song.voices, 4);
  EXPECT_EQ(buffers.pattern_store.at(100), 0);
  EXPECT_EQ(buffers.song_header.at(20), 0);
  EXPECT_EQ(song.position, 0);
  EXPECT_EQ(song.song_length, 1);
  EXPECT_EQ(song.timer_divisor, 0x428F);
}

TEST_F(SongFixture, StepRules) {
  open_song(4, 1, 2);
  // Length up at 256 stays at 256 and clears order entry 255.
  song.song_length = 256;
  set_order_entry(buffers.song_header, 255, 9);
  length_up(song, buffers.song_header);
  EXPECT_EQ(song.song_length, 256);
  EXPECT_EQ(order_entry(buffers.song_header, 255), 0);
  // Position up stops at 255 and at the length.
  song.position = 255;
  position_up(song, buffers.song_header);
  EXPECT_EQ(song.position, 255);
  song.song_length = 3;
  song.position = 2;
  position_up(song, buffers.song_header);
  EXPECT_EQ(song.position, 2);
  // Length down lowers position and restart.
  song.restart_position = 2;
  set_order_entry(buffers.song_header, 1, 5);
  // Length 3 down to 2 pulls position 2 to 1 and restart 2 to 1; the current pattern is then read
  // from order entry 1, which was set to 5 above.
  length_down(song, buffers.song_header);
  EXPECT_EQ(song.song_length, 2);
  EXPECT_EQ(song.position, 1);
  EXPECT_EQ(song.restart_position, 1);
  EXPECT_EQ(song.current_pattern, 5);
  // Pattern up is held below the pattern count and written to the order list.
  song.pattern_count = 2;
  song.current_pattern = 0;
  // With two patterns the value stops at 1 after two steps up and is written at order position 1.
  pattern_up(song, buffers.song_header);
  pattern_up(song, buffers.song_header);
  EXPECT_EQ(song.current_pattern, 1);
  EXPECT_EQ(order_entry(buffers.song_header, 1), 1);
  pattern_down(song, buffers.song_header);
  pattern_down(song, buffers.song_header);
  EXPECT_EQ(song.current_pattern, 0);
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
  song.current_pattern = 1;
  set_order_entry(buffers.song_header, 0, 1);
  set_order_entry(buffers.song_header, 1, 0);
  set_order_entry(buffers.song_header, 2, 1);
  set_order_entry(buffers.song_header, 3, 1);  // beyond the length: left alone
  for (int i = 0; i < 1024; ++i) buffers.pattern_store.at(static_cast<uint16_t>(1024 + i)) = 0xAA;
  buffers.pattern_store.at(0) = 0x11;
  // Dropping pattern 1 of 2 clears its 1024 bytes at four tracks, moves current pattern 1 to 0,
  // and rewrites the played order entries that name it to 0.
  pattern_count_down(song, buffers.pattern_store, buffers.song_header);
  EXPECT_EQ(song.pattern_count, 1);
  EXPECT_EQ(song.current_pattern, 0);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(buffers.pattern_store.at(static_cast<uint16_t>(1024 + i)), 0);
  EXPECT_EQ(buffers.pattern_store.at(0), 0x11);
  EXPECT_EQ(order_entry(buffers.song_header, 0), 0);
  EXPECT_EQ(order_entry(buffers.song_header, 2), 0);
  EXPECT_EQ(order_entry(buffers.song_header, 3), 1);
  pattern_count_down(song, buffers.pattern_store, buffers.song_header);  // at 1: nothing
  EXPECT_EQ(song.pattern_count, 1);
  song.max_patterns = 64;
  for (int i = 0; i < 100; ++i) pattern_count_up(song);
  EXPECT_EQ(song.pattern_count, 64);
}

TEST(NameField, ZeroBytesAreSkippedNotEnds) {
  Buffer b;
  b.at(0) = 'A';
  b.at(5) = 'B';
  EXPECT_EQ(read_name_field(b, 0), "AB");
  // Five letters fill bytes 0 to 4, and byte 5, which held 'B', is zeroed.
  write_name_field(b, 0, "HELLO");
  EXPECT_EQ(b.at(4), 'O');
  EXPECT_EQ(b.at(5), 0);
}

}  // namespace
}  // namespace nw
