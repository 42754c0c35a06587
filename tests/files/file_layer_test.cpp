/*
 * Tests the file layer's handle calls and whole-file services, each in the fixture's own temporary
 * folder, by checking three things: the value returned, the text left in the program's status
 * message, and what is really on disk. Failures set the status to error_text(n), and the tests pin
 * which n each host failure gives. Names match existing entries whatever their case. Handles are
 * handed out from 5 up and reused once closed. A save writes the whole image beside the target and
 * then replaces it, so any failing save leaves the old file byte for byte as it was.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "shell/song_io.h"
#include "files/file_layer.h"
#include "files/nwt_format.h"
#include "files_fixture.h"
#include "files/error_report.h"

namespace nw::testing {
namespace {

using FileLayer = FilesFixture;

TEST_F(FileLayer, MissingFileReportsError53WithTheDegreeSign) {
  // load_song on a missing name must fail, not create the file; compare open_file below, which
  // does create a missing file.
  EXPECT_FALSE(load_song(program, path("NOSUCH.NWT")));
  const std::string expected = std::string("K-DOS: ERROR N") + static_cast<char>(248) + " 53 FOUND!";
  EXPECT_EQ(status(), expected);
  // Byte 14 is the character between "N" and " 53"; it is checked as an unsigned value because a
  // plain char holding 248 is negative where char is signed.
  EXPECT_EQ(static_cast<uint8_t>(status()[14]), 248);
  EXPECT_FALSE(std::filesystem::exists(path("NOSUCH.NWT"))) << "a load must not create the file it looks for";
}

// read_file returns the number of bytes really read (10 here), not the size asked for.
TEST_F(FileLayer, ReadingPastTheEndFillsWhatTheFileHolds) {
  write_bytes(path("TEN.BIN"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  const int handle = open_file(program.file_layer(), path("TEN.BIN"));
  ASSERT_GE(handle, 5);
  Bytes target(24, 0xAA);
  EXPECT_EQ(read_file(program.file_layer(), handle, target), 10u);
  EXPECT_EQ(Bytes(target.begin(), target.begin() + 10), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The 14 bytes past the file's end keep their 0xAA filler, so a short read writes nothing past
  // the data.
  EXPECT_EQ(Bytes(target.begin() + 10, target.end()), Bytes(14, 0xAA));
  EXPECT_EQ(close_file(program.file_layer(), handle), 0);
  EXPECT_EQ(status(), "");
}

// Handle 77 was never opened, so every call must fail the same way: it sets error 53 and returns
// 0, or -1 for close.
TEST_F(FileLayer, HandleOperationsOnABadHandleReport53AndTheirFailureValue) {
  const int bad = 77;
  Bytes buffer(8, 1);
  struct Case {
    const char* what;
    std::function<int64_t()> run;
    int64_t failure_value;
  } cases[] = {
      {"read", [&] { return static_cast<int64_t>(read_file(program.file_layer(), bad, buffer)); }, 0},
      {"write", [&] { return static_cast<int64_t>(write_file(program.file_layer(), bad, buffer)); }, 0},
      {"seek", [&] { return static_cast<int64_t>(seek_file(program.file_layer(), bad, 100)); }, 0},
      {"close", [&] { return static_cast<int64_t>(close_file(program.file_layer(), bad)); }, -1},
  };
  for (auto& c : cases) {
    // Cleared before each case so the status checked comes from this call alone.
    program.status_message.clear();
    EXPECT_EQ(c.run(), c.failure_value) << c.what;
    EXPECT_EQ(status(), error_text(53)) << c.what;
  }
}

TEST_F(FileLayer, OpeningAMissingFileCreatesItEmptyWithoutAReport) {
  const int handle = open_file(program.file_layer(), path("new.trk"));
  ASSERT_GE(handle, 5);
  EXPECT_EQ(close_file(program.file_layer(), handle), 0);
  EXPECT_TRUE(std::filesystem::exists(path("new.trk")));
  EXPECT_EQ(std::filesystem::file_size(path("new.trk")), 0u);
  EXPECT_EQ(status(), "");
}

// Case is ignored at every level of the path, folder as well as file.
TEST_F(FileLayer, NamesAnswerIgnoringCaseFolderByFolder) {
  std::filesystem::create_directory(dir / "songs");
  write_bytes(dir / "songs" / "tune.mod", {7, 8, 9});
  for (const char* asked : {"songs/tune.mod", "SONGS/TUNE.MOD", "Songs/Tune.Mod"}) {
    program.status_message.clear();
    EXPECT_TRUE(file_readable(program.file_layer(), path(asked))) << asked;
    EXPECT_EQ(file_length(program.file_layer(), path(asked)), 3u) << asked;
    const int handle = open_file(program.file_layer(), path(asked));
    Bytes got(3);
    EXPECT_EQ(read_file(program.file_layer(), handle, got), 3u) << asked;
    EXPECT_EQ(got, (Bytes{7, 8, 9})) << asked;
    close_file(program.file_layer(), handle);
    EXPECT_EQ(status(), "") << asked;
  }
  // Opening by the upper-case or mixed-case spelling reached tune.mod itself; no new file was made
  // under the asked spelling.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "songs"), {}), 1) << "no second file made";
}

// The cases pin the numbers: a missing file gives 53, a missing folder or a file used as a folder
// gives 76, and a folder where a file is wanted gives 75.
TEST_F(FileLayer, WholeFileServicesReportTheHostFailureWithItsOwnNumber) {
  write_bytes(path("plain.txt"), {1});
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* what;
    std::function<bool()> run;
    int number;
  } cases[] = {
      {"readable, missing file", [&] { return file_readable(program.file_layer(), path("none.nwt")); }, 53},
      {"readable, missing folder", [&] { return file_readable(program.file_layer(), path("gone/a.nwt")); }, 76},
      {"readable, through a file", [&] { return file_readable(program.file_layer(), path("plain.txt/a.nwt")); }, 76},
      {"readable, a folder", [&] { return file_readable(program.file_layer(), path("folder")); }, 75},
      {"create, missing folder", [&] { return create_empty_file(program.file_layer(), path("gone/a.nwt")); }, 76},
      {"create, a folder", [&] { return create_empty_file(program.file_layer(), path("folder")); }, 75},
      {"length, missing file", [&] { return file_length(program.file_layer(), path("none.nwt")) != 0; }, 53},
      {"length, a folder", [&] { return file_length(program.file_layer(), path("folder")) != 0; }, 75},
  };
  for (auto& c : cases) {
    program.status_message.clear();
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_EQ(status(), error_text(c.number)) << c.what;
  }
  program.status_message.clear();
  // delete_file of a missing name leaves the status empty.
  delete_file(program.file_layer(), path("none.nwt"));
  EXPECT_EQ(status(), "") << "a failed delete is not reported";
}

TEST_F(FileLayer, CreateEmptyCutsAnOldFileAndHandlesAreReused) {
  write_bytes(path("OLD.TRK"), Bytes(100, 3));
  // create_empty_file with the lower-case name cuts the existing OLD.TRK to length 0 instead of
  // making a second file.
  EXPECT_TRUE(create_empty_file(program.file_layer(), path("old.trk")));
  EXPECT_EQ(std::filesystem::file_size(path("OLD.TRK")), 0u) << "the existing file answers, whatever its case";
  const int first = open_file(program.file_layer(), path("OLD.TRK"));
  EXPECT_EQ(first, 5) << "handles start after the five standard devices";
  close_file(program.file_layer(), first);
  EXPECT_EQ(open_file(program.file_layer(), path("OLD.TRK")), first) << "a closed handle is handed out again";
}

TEST_F(FileLayer, AWriteOfNothingSetsTheLengthToThePosition) {
  const int handle = open_file(program.file_layer(), path("cut.bin"));
  const Bytes ten(10, 9);
  EXPECT_EQ(write_file(program.file_layer(), handle, ten), 10u);
  EXPECT_EQ(seek_file(program.file_layer(), handle, 4), 4u);
  // A write of zero bytes after seeking to 4 cuts the file to 4 bytes: 10 written, length set to
  // the position.
  EXPECT_EQ(write_file(program.file_layer(), handle, {}), 0u);
  close_file(program.file_layer(), handle);
  EXPECT_EQ(std::filesystem::file_size(path("cut.bin")), 4u);
  EXPECT_EQ(status(), "");
}

TEST_F(FileLayer, ASaveReplacesTheFileAndLeavesNoTemporaryBehind) {
  write_bytes(path("Song.nwt"), Bytes(5, 1));
  EXPECT_TRUE(save_file_image(program.file_layer(), path("SONG.NWT"), Bytes(7, 2)));
  EXPECT_EQ(read_bytes(path("Song.nwt")), Bytes(7, 2)) << "the existing file is replaced, not a second one made";
  // One entry left in the folder: the save found Song.nwt under the name SONG.NWT and left no
  // temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(status(), "");
}

TEST_F(FileLayer, ASaveThroughALinkReplacesTheFileItPointsAt) {
  std::filesystem::create_directory(dir / "real");
  write_bytes(dir / "real" / "TUNE.NWT", Bytes(3, 1));
  std::filesystem::create_symlink(dir / "real" / "TUNE.NWT", dir / "LINK.NWT");
  EXPECT_TRUE(save_file_image(program.file_layer(), path("LINK.NWT"), Bytes(4, 2)));
  // The link itself survives as a link; only the file it points at gets the new bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.NWT"));
  EXPECT_EQ(read_bytes(dir / "real" / "TUNE.NWT"), Bytes(4, 2));
}

// Saves that fail must say so and leave the old file exactly as it was.
struct FailedSave : FilesFixture {
  // 300 bytes of 0x5A, so a file cut short or rewritten in any byte is caught.
  const Bytes old_file = Bytes(300, 0x5A);
  void SetUp() override {
    FilesFixture::SetUp();
    write_bytes(path("KEEP.NWT"), old_file);
  }
  // Folders are allowed to remain because some tests make their own (the blocking KEEP.NWT.$$$
  // folder); any other file left behind fails.
  void expect_old_file_intact() {
    EXPECT_EQ(read_bytes(path("KEEP.NWT")), old_file);
    for (const auto& e : std::filesystem::directory_iterator(dir))
      EXPECT_TRUE(e.path().filename() == "KEEP.NWT" || e.is_directory()) << "left behind: " << e.path();
  }
};

TEST_F(FailedSave, IntoAFolderThatVanishedOrThroughAFile) {
  std::filesystem::create_directory(dir / "gone");
  // Made and removed at once, so the path names a folder that no longer exists.
  std::filesystem::remove(dir / "gone");
  EXPECT_FALSE(save_file_image(program.file_layer(), path("gone/SONG.NWT"), Bytes(10, 1)));
  EXPECT_EQ(status(), error_text(76));
  EXPECT_FALSE(save_file_image(program.file_layer(), path("KEEP.NWT/SONG.NWT"), Bytes(10, 1)));
  EXPECT_EQ(status(), error_text(76));
  expect_old_file_intact();
}

TEST_F(FailedSave, WhenTheDiskFillsHalfway) {
  // A file size limit makes the host refuse the rest of the write, as a full disk would.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // SIGXFSZ is ignored so that writing past the limit fails the write call instead of ending the
  // test process.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // With a 100-byte limit the 5000-byte image stops partway, the way a full disk would stop it.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = save_file_image(program.file_layer(), path("KEEP.NWT"), Bytes(5000, 1));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  // The limit and the handler were restored right after the save and before any check, so the
  // checks and the rest of the run write without them.
  EXPECT_FALSE(saved);
  EXPECT_EQ(status(), error_text(53));
  expect_old_file_intact();
}

TEST_F(FailedSave, WhenItsTemporaryFileCannotBeMade) {
  // A folder with the temporary file's name (target name plus ".$$$") blocks the temporary file;
  // this is reported as 75.
  std::filesystem::create_directory(dir / "KEEP.NWT.$$$");
  EXPECT_FALSE(save_file_image(program.file_layer(), path("KEEP.NWT"), Bytes(10, 1)));
  EXPECT_EQ(status(), error_text(75));
  expect_old_file_intact();
}

TEST_F(FailedSave, OverAWriteProtectedFile) {
  namespace fs = std::filesystem;
  // Read-only for owner and group: replacing the file is refused with 70 even though the folder is
  // writable.
  fs::permissions(path("KEEP.NWT"), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(save_file_image(program.file_layer(), path("KEEP.NWT"), Bytes(10, 1)));
  EXPECT_EQ(status(), error_text(70));
  expect_old_file_intact();
}

TEST_F(FileLayer, AReplacedFileKeepsItsPermissions) {
  namespace fs = std::filesystem;
  write_bytes(path("MINE.NWT"), Bytes(3, 1));
  fs::permissions(path("MINE.NWT"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(save_file_image(program.file_layer(), path("MINE.NWT"), Bytes(4, 2)));
  // After the replacement the file still has exactly owner read and write, not the defaults of a
  // newly made file.
  EXPECT_EQ(fs::status(path("MINE.NWT")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FailedSave, IntoAReadOnlyFolder) {
  // Root ignores folder permissions, so under root the save would succeed and the test would mean
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop root";
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(save_file_image(program.file_layer(), path("KEEP.NWT"), Bytes(10, 1)));
  EXPECT_EQ(status(), error_text(70));
  // Write access is restored before the check; TearDown adds it back as well, in case an assertion
  // stops the test before this line.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  expect_old_file_intact();
}

}  // namespace
}  // namespace nw::testing
