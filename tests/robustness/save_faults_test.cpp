// Saves that the disk refuses: a full disk, a read-only folder, a folder that vanished after the
// dialog chose it. Each says so on the STATUS line, and the old file is still there as it was.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/song_io.h"
#include "files/files_fixture.h"
#include "files/nwt_format.h"
#include "files/trk_format.h"
#include "robustness/fault_mounts.h"
#include "files/error_report.h"

namespace nw::testing {
namespace {

namespace fs = std::filesystem;

class SaveFaults : public FilesFixture {
 protected:
  void TearDown() override {
    if (!mounted.empty()) unmount(mounted);
    FilesFixture::TearDown();
  }

  // A song saved as `file` (the old file), then changed so that a second save writes other bytes.
  Bytes save_old_song(const std::string& file) {
    open_song(2);
    fill_pattern(program.song.pattern_store, 0, 512, 1);
    EXPECT_TRUE(save_song(program, file)) << status();
    const Bytes old = read_bytes(file);
    EXPECT_FALSE(old.empty());
    program.song.pattern_count = 3;
    fill_pattern(program.song.pattern_store, 0, 1536, 2);
    return old;
  }

  // Nothing but the old file is left in the folder: no temporary from the failed save.
  void expect_only(const fs::path& folder, const fs::path& file) {
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename(), file.filename()) << "left behind: " << entry.path();
  }

  std::string mounted;
};

TEST_F(SaveFaults, FullDiskReportsAndKeepsTheOldFile) {
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  const bool tmpfs = mount_tmpfs(disk.string(), 64);
  if (tmpfs) mounted = disk.string();
  const std::string file = (disk / "SONG.NWT").string();
  const Bytes old = save_old_song(file);

  // Fill the small disk to the last byte, or, where nothing can be mounted, let no file grow past
  // what it holds (the write then fails as on a full disk, with SIGXFSZ ignored).
  rlimit saved_limit{};
  ::getrlimit(RLIMIT_FSIZE, &saved_limit);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  if (tmpfs) {
    std::ofstream filler(disk / "FILLER", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  } else {
    rlimit limit = saved_limit;
    limit.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  const bool saved = save_song(program, file);
  ::setrlimit(RLIMIT_FSIZE, &saved_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(status().rfind("K-DOS: ERROR", 0), 0u) << status();
  EXPECT_EQ(read_bytes(file), old);
  if (tmpfs) fs::remove(disk / "FILLER");
  expect_only(disk, file);
}

TEST_F(SaveFaults, ReadOnlyFolderReportsAndKeepsTheOldFile) {
  const fs::path folder = dir / "songs";
  fs::create_directories(folder);
  const std::string file = (folder / "SONG.NWT").string();
  const Bytes old = save_old_song(file);
  if (mount_read_only(folder.string())) {
    mounted = folder.string();
  } else if (::geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    GTEST_SKIP() << "root passes folder permissions, and no read-only mount could be made";
  }

  EXPECT_FALSE(save_song(program, file));
  EXPECT_EQ(status(), error_text(error::access_denied));
  EXPECT_EQ(read_bytes(file), old);
  expect_only(folder, file);

  // A track save goes the same way.
  program.session.marked_track = 0;
  EXPECT_FALSE(save_track(program, (folder / "PART.TRK").string()));
  EXPECT_EQ(status(), error_text(error::access_denied));
  expect_only(folder, file);
}

TEST_F(SaveFaults, VanishedFolderReportsAndKeepsTheOldFile) {
  const fs::path folder = dir / "songs";
  fs::create_directories(folder);
  const std::string file = (folder / "SONG.NWT").string();
  const Bytes old = save_old_song(file);
  // The folder goes away (moved elsewhere) between the dialog and the save.
  const fs::path moved = dir / "moved";
  fs::rename(folder, moved);

  EXPECT_FALSE(save_song(program, file));
  EXPECT_EQ(status(), error_text(error::path_not_found));
  EXPECT_FALSE(fs::exists(folder)) << "the save must not make the folder again";
  EXPECT_EQ(read_bytes(moved / "SONG.NWT"), old);
  expect_only(moved, moved / "SONG.NWT");
}

}  // namespace
}  // namespace nw::testing
