/*
 * Tests choosing a song format by content. `save_song_file` writes NWT or MOD as asked, whatever
 * the file name, and `load_song_file` tells the kind from the bytes. It returns that kind, or
 * nullopt with a status message. A successful load also resets session values as the load commands
 * do, and a failed one leaves the program as it was.
 */
#include "shell/song_io.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "files/song_files.h"
#include "files_fixture.h"
#include "files/error_report.h"

namespace nw::testing {
namespace {

using SongFiles = FilesFixture;

TEST_F(SongFiles, KindIsToldByContentNotByName) {
  open_song(4);
  program.song.pattern_count = 2;
  program.song.song_length = 3;
  set_order_entry(program.song, 0, 1);
  // The names are swapped on purpose, so a loader that went by the extension would report the
  // wrong kind.
  ASSERT_TRUE(save_song_file(program, path("song.mod"), SongFileKind::nwt));  // an NWT whatever its name says
  ASSERT_TRUE(save_song_file(program, path("song.nwt"), SongFileKind::mod));
  // Four text bytes make a file that is neither kind.
  write_bytes(path("text.txt"), text_bytes("NWRI"));
  for (const auto& [name, kind] : {std::pair{"song.mod", SongFileKind::nwt}, {"song.nwt", SongFileKind::mod}}) {
    HeadlessMachine m;
    // A fresh `Program` for each load, so nothing from the program that saved the files can carry
    // over.
    Program later(m.machine());
    EXPECT_EQ(load_song_file(later, path(name)), kind) << name;
  }
  EXPECT_EQ(load_song_file(program, path("text.txt")), std::nullopt);
  EXPECT_EQ(load_song_file(program, path("none")), std::nullopt);
  // The status comes from the last load, the missing file.
  EXPECT_EQ(status(), error_text(53));
}

TEST_F(SongFiles, LoadingBringsTheSongStateInLineAsTheLoadCommandsDo) {
  open_song(4);
  program.song.pattern_count = 3;
  program.song.song_length = 2;
  set_order_entry(program.song, 0, 2);
  ASSERT_TRUE(save_song_file(program, path("A.MOD"), SongFileKind::mod));
  ASSERT_TRUE(save_song_file(program, path("A.NWT"), SongFileKind::nwt));
  for (const char* name : {"A.MOD", "A.NWT"}) {
    HeadlessMachine m;
    Program later(m.machine());
    // These are set to values the load must overwrite: `marked_track` goes back to 0, and `voices`
    // takes the song's 4.
    later.session.marked_track = 0x0102;
    later.session.voices = 1;
    ASSERT_TRUE(load_song_file(later, path(name))) << name;
    EXPECT_EQ(later.session.current_pattern, 2) << name;
    EXPECT_EQ(later.session.marked_track, 0) << name;
    EXPECT_EQ(later.session.voices, 4) << name;
    EXPECT_EQ(later.song.active_device, 2) << name;
    EXPECT_EQ(later.song.pattern_count, 3) << name;
  }
}

TEST_F(SongFiles, AnythingElseIsNotLoaded) {
  // 5000 bytes of 'A': long enough, but neither an NWT nor a module.
  write_bytes(path("junk.bin"), Bytes(5000, 0x41));
  const SongSnapshot before(program);
  EXPECT_FALSE(load_song_file(program, path("junk.bin")));
  EXPECT_EQ(status(), "ERROR: FILE IS NOT A SONG OR AN AMIGA MODULE!");
  EXPECT_FALSE(load_song_file(program, path("missing.nwt")));
  EXPECT_EQ(status(), error_text(53));
  before.expect_same_as(program);
}

}  // namespace
}  // namespace nw::testing
