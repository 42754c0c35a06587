#include <gtest/gtest.h>

#include <vector>

#include "song/session.h"
#include "song/song.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// Keeps every change the edit operations report, as an undo history or an autosave would.
struct Recorder final : SongWatcher {
  std::vector<SongChange> changes;
  void song_changed(const Song&, const SongChange& change) override { changes.push_back(change); }
};

struct SongEdits : ::testing::Test {
  Song song;
  Recorder recorder;
  void SetUp() override {
    song.watcher = &recorder;
    set_song_value(song, SongValue::tracks, 4);
    recorder.changes.clear();
  }
};

TEST_F(SongEdits, AByteEditReportsWhereAndWhatChanged) {
  song.pattern_store.at(cell_offset(4, 2, 5, 1) + cell_instrument) = 9;
  set_store_byte(song, SongStore::pattern_store, static_cast<uint16_t>(cell_offset(4, 2, 5, 1) + cell_instrument), 3);
  ASSERT_EQ(recorder.changes.size(), 1u);
  const SongChange& c = recorder.changes[0];
  EXPECT_EQ(c.kind, SongChange::Kind::bytes);
  EXPECT_EQ(c.store, SongStore::pattern_store);
  EXPECT_EQ(c.range.offset, cell_offset(4, 2, 5, 1) + 1);
  EXPECT_EQ(c.before, std::vector<uint8_t>{9});
  EXPECT_EQ(c.after, std::vector<uint8_t>{3});
  EXPECT_EQ(song.pattern_store.at(cell_offset(4, 2, 5, 1) + 1), 3);

  // Writing what is already there is no change at all.
  set_store_byte(song, SongStore::pattern_store, static_cast<uint16_t>(cell_offset(4, 2, 5, 1) + 1), 3);
  set_song_value(song, SongValue::tracks, 4);
  EXPECT_EQ(recorder.changes.size(), 1u);
}

TEST_F(SongEdits, ATrackRangeIsStridedAndWrapsAtTheStoreEnd) {
  // Track 3 of pattern 63 of a 4-track song ends at the last cell of the store; a range starting
  // near the end runs over into offset 0 as the 16-bit offsets do.
  const ByteRange last = track_rows(song, 63, 3, 0, rows_per_pattern);
  EXPECT_EQ(last.stride, 16);
  std::vector<uint8_t> cells(last.size());
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>(i + 1);
  write_range(song, SongStore::pattern_store, last, cells);
  EXPECT_EQ(song.pattern_store.at(cell_offset(4, 63, 0, 3)), 1);
  EXPECT_EQ(song.pattern_store.at(cell_offset(4, 63, 63, 3) + 3), 0);  // 256 wraps to 0 in a byte
  EXPECT_EQ(song.pattern_store.at(cell_offset(4, 63, 0, 2)), 0);  // the track beside is untouched
  EXPECT_EQ(read_range(song, SongStore::pattern_store, last), cells);

  const ByteRange wrapping{65534, 4};
  fill_range(song, SongStore::pattern_store, wrapping, 0xEE);
  EXPECT_EQ(song.pattern_store.at(65535), 0xEE);
  EXPECT_EQ(song.pattern_store.at(0), 0xEE);
  EXPECT_EQ(song.pattern_store.at(1), 0xEE);
  EXPECT_EQ(recorder.changes.back().before, (std::vector<uint8_t>{255, 0, 0, 0}));  // 255 and 256 of the track
}

TEST_F(SongEdits, ValuesNamesVoicesAndOrders) {
  set_song_value(song, SongValue::timer_divisor, 0x100F);
  set_song_value(song, SongValue::tracks, 18);
  EXPECT_EQ(song.timer_divisor, 0x100F);
  EXPECT_EQ(song.max_patterns, 14);
  set_order_entry(song, 7, 3);
  set_voice_byte(song, 5, 2, 0x3F);
  set_name(song, 5, "BASS");
  EXPECT_EQ(order_entry(song.song_header, 7), 3);
  EXPECT_EQ(song.song_header.at(instrument_record_offset(5) + 2), 0x3F);
  EXPECT_EQ(read_name_field(song.song_header, instrument_name_offset(5)), "BASS");
  ASSERT_EQ(recorder.changes.size(), 5u);
  EXPECT_EQ(recorder.changes[0].kind, SongChange::Kind::value);
  EXPECT_EQ(recorder.changes[0].old_value, 0x428F);
  EXPECT_EQ(recorder.changes[1].value, SongValue::tracks);
  EXPECT_EQ(recorder.changes[4].range.width, name_length);
}

TEST_F(SongEdits, ReplacingOrClosingTheSongKeepsItsWatcher) {
  Song loaded;
  loaded.active_device = 2;
  loaded.song_header.at(0) = 'A';
  replace_song(song, loaded);
  EXPECT_EQ(song.watcher, &recorder);
  EXPECT_EQ(loaded.watcher, nullptr);
  EXPECT_EQ(song.song_header.at(0), 'A');
  EXPECT_EQ(loaded.active_device, 0);  // the replaced song, kept by the caller
  Session session;
  session.position = 3;
  close_song(song, session);
  EXPECT_EQ(song.watcher, &recorder);
  EXPECT_EQ(song.song_header.at(0), 0);
  EXPECT_EQ(session.position, 0);
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[1].kind, SongChange::Kind::whole_song);
}

}  // namespace
}  // namespace nw
