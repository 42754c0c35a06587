/*
 * Tests .TRK files, which hold one track of one pattern. A file is a 50-byte header ("NWSG" padded
 * with spaces), 256 cell bytes (64 rows of 4) and an 11-byte tag, 317 bytes in all. `load_track`
 * writes the cells into the session's marked track, encoded as pattern * 256 + track, and
 * `save_track` writes that track out. Both need an open song, and a bad file changes nothing and
 * sets the status.
 */
#include "shell/song_io.h"
#include "files/file_texts.h"
#include "files/trk_format.h"
#include "files_fixture.h"
#include "files/error_report.h"

namespace nw::testing {
namespace {

using TrkFormat = FilesFixture;

// Cell bytes of row r of the marked track that tell rows apart and are never all zero.
Bytes marked_cells(uint8_t seed) {
  Bytes cells(256);
  // The byte values wrap modulo 256. With seed 40, cells 0, 1 and 2 are 41, 48 and 55, so
  // neighbouring bytes always differ and a shifted copy shows.
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(seed + i * 7 + 1);
  return cells;
}

Bytes track_file(const Bytes& cells) {
  // "NWSG" plus 46 spaces makes the 50-byte header, the cells bring it to 306 bytes, and the
  // 11-character tag to 317.
  Bytes file = text_bytes("NWSG");
  file.resize(50, ' ');
  file.insert(file.end(), cells.begin(), cells.end());
  for (uint8_t c : text_bytes("[ZEPH-LUMA]")) file.push_back(c);
  return file;
}

TEST_F(TrkFormat, ALoadedTrackLandsOnTheMarkedTrackOnly) {
  open_song(4);
  program.song.pattern_count = 4;
  // 2 * 256 + 3 means pattern 2, track 3.
  program.session.marked_track = 2 * 256 + 3;
  const Bytes cells = marked_cells(40);
  write_bytes(path("LEAD.TRK"), track_file(cells));
  // Filling the whole store first lets the byte-for-byte comparison below catch any write outside
  // the marked track.
  fill_pattern(program.song.pattern_store, 0, 65536, 3);
  const Bytes before(program.song.pattern_store.bytes.begin(), program.song.pattern_store.bytes.end());

  ASSERT_TRUE(load_track(program, path("LEAD.TRK")));
  EXPECT_EQ(status(), "");
  Bytes expected = before;
  for (int r = 0; r < 64; ++r)
    for (int b = 0; b < 4; ++b) expected[2048 + 12 + 16 * r + b] = cells[4 * r + b];
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), program.song.pattern_store.bytes.begin()));
  // Loading leaves the marked track where it was.
  EXPECT_EQ(program.session.marked_track, 2 * 256 + 3);
}

TEST_F(TrkFormat, ASavedTrackIs317BytesAndMovesUnchangedIntoANineTrackSong) {
  open_song(4);
  program.song.pattern_count = 3;
  program.session.marked_track = 1 * 256 + 2;
  fill_pattern(program.song.pattern_store, 0, 65536, 8);
  Bytes cells;
  for (int r = 0; r < 64; ++r)
    for (int b = 0; b < 4; ++b) cells.push_back(program.song.pattern_store.at(cell_offset(4, 1, r, 2) + b));
  ASSERT_TRUE(save_track(program, path("BASS.TRK")));
  // The saved file is the header, those cells and the tag, byte for byte.
  EXPECT_EQ(read_bytes(path("BASS.TRK")), track_file(cells));

  HeadlessMachine other_machine;
  Program nine(other_machine.machine());
  nine.session.voices = 9;
  nine.session.device_choice = 1;
  start_song(nine.song, nine.session, 2);
  nine.session.marked_track = 1 * 256 + 7;
  // The song has nine voices and the marked track is 7 of pattern 1. The same 256 bytes land at
  // that track's cells, so the file's content does not depend on the voice count.
  ASSERT_TRUE(load_track(nine, path("BASS.TRK")));
  for (int r = 0; r < 64; ++r)
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(nine.song.pattern_store.at(cell_offset(9, 1, r, 7) + b), cells[4 * r + b]) << "row " << r;
}

TEST_F(TrkFormat, MarkedTrackZeroIsTrackZeroOfPatternZero) {
  open_song(2);
  write_bytes(path("ZERO.TRK"), track_file(marked_cells(9)));
  ASSERT_TRUE(load_track(program, path("ZERO.TRK")));
  // With `marked_track` left at 0, rows go to pattern 0, track 0.
  for (int r = 0; r < 64; ++r) EXPECT_EQ(program.song.pattern_store.at(cell_offset(2, 0, r, 0)), marked_cells(9)[4 * r]);
  // Track 1 beside it stays zero.
  EXPECT_EQ(program.song.pattern_store.at(cell_offset(2, 0, 0, 1)), 0);
}

TEST_F(TrkFormat, BadTrackFilesChangeNothing) {
  open_song(4);
  program.session.marked_track = 1;
  fill_pattern(program.song.pattern_store, 0, 65536, 4);
  const SongSnapshot before(program);
  Bytes wrong_magic = track_file(marked_cells(1));
  wrong_magic[5] = 'X';  // "NWSG X": only the magic and two spaces are checked
  const Bytes whole = track_file(marked_cells(2));
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
  } cases[] = {
      {"wrong magic", wrong_magic, std::string(not_a_good_format)},
      {"cells cut short", Bytes(whole.begin(), whole.begin() + 305), std::string(file_too_short)},
      {"header only", Bytes(whole.begin(), whole.begin() + 50), std::string(file_too_short)},
  };
  for (const Case& c : cases) {
    write_bytes(path("BAD.TRK"), c.file);
    EXPECT_FALSE(load_track(program, path("BAD.TRK"))) << c.what;
    EXPECT_EQ(status(), c.message) << c.what;
    // The program is compared after each case, so one bad file's partial write cannot hide behind
    // another's.
    before.expect_same_as(program);
  }
  EXPECT_FALSE(load_track(program, path("MISSING.TRK")));
  EXPECT_EQ(status(), error_text(53));
  before.expect_same_as(program);
  // The tag is not read: a file without it loads.
  write_bytes(path("NOTAG.TRK"), Bytes(whole.begin(), whole.begin() + 306));
  EXPECT_TRUE(load_track(program, path("NOTAG.TRK")));
}

TEST_F(TrkFormat, TracksNeedASong) {
  // No song was opened in this test, so both directions fail, and the save creates no file.
  write_bytes(path("ANY.TRK"), track_file(marked_cells(1)));
  EXPECT_FALSE(load_track(program, path("ANY.TRK")));
  EXPECT_EQ(status(), no_song_in_memory);
  EXPECT_FALSE(save_track(program, path("NEW.TRK")));
  EXPECT_FALSE(std::filesystem::exists(path("NEW.TRK")));
}

}  // namespace
}  // namespace nw::testing
