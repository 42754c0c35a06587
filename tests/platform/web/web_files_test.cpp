/*
 * Tests WebFiles, which maps every drive and the host's root onto one store folder whose top is
 * its own parent, and which keeps track of writes. Files written are reported once by take_saved
 * under the name they end with after a rename. take_changed reports any change, removals included,
 * while reads report nothing. Each test gets a fresh store holding an empty SONGS folder.
 */
#include "platform/web/web_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nw {
namespace {
namespace fs = std::filesystem;

// A store folder of its own per test; the process's current folder is put back afterwards.
struct WebFilesTest : ::testing::Test {
  fs::path before = fs::current_path();
  // Built when gtest constructs the fixture for each test, so current_test_info already names the
  // running test.
  fs::path store = fs::temp_directory_path() /
                  (std::string("nw-web-store-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // Clears leftovers from an earlier run, since the first listing must hold exactly ".", ".."
    // and SONGS.
    fs::remove_all(store);
    fs::create_directories(store / "SONGS");
  }
  void TearDown() override {
    fs::current_path(before);
    fs::remove_all(store);
  }
  static void write_file(WebFiles& files, const std::string& name, const std::string& bytes) {
    const FileResult h = files.create(name);
    // An ASSERT here returns only from this helper, not from the test that called it.
    ASSERT_TRUE(h.ok()) << name;
    files.write(h.value, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    files.close(h.value);
  }
  // Sorted because the tests do not rely on the order list_directory gives.
  static std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> n;
    for (const DirEntry& e : entries) n.push_back(e.name);
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_F(WebFilesTest, EveryDriveIsTheStoreAndItsTopIsItsOwnParent) {
  WebFiles files(store.string());
  EXPECT_EQ(files.current_directory(), store.string());
  EXPECT_EQ(names(files.list_directory()), (std::vector<std::string>{".", "..", "SONGS"}));
  // The lower-case name must still reach the SONGS folder.
  ASSERT_TRUE(files.change_directory("songs").ok());
  EXPECT_EQ(files.current_directory(), (store / "SONGS").string());
  EXPECT_EQ(names(files.list_directory()), (std::vector<std::string>{".", ".."}));
  ASSERT_TRUE(files.change_directory("..").ok());
  ASSERT_TRUE(files.change_directory("..").ok());  // the top is its own parent
  EXPECT_EQ(files.current_directory(), store.string());
  ASSERT_TRUE(files.change_directory("SONGS").ok());
  ASSERT_TRUE(files.change_directory("/").ok());  // the host's root is the store's top
  EXPECT_EQ(files.current_directory(), store.string());
  for (int drive : {0, 2, 3}) {
    ASSERT_TRUE(files.change_directory("SONGS").ok());
    EXPECT_TRUE(files.select_drive(drive).ok()) << drive;
    EXPECT_EQ(files.current_directory(), store.string()) << drive;
  }
  EXPECT_EQ(files.select_drive(1).error, 71);  // B: has no disk
  EXPECT_FALSE(files.change_directory("NOWHERE").ok());
  EXPECT_EQ(files.current_directory(), store.string());
}

TEST_F(WebFilesTest, SavesAreReportedOnceUnderTheNameTheyEndWith) {
  WebFiles files(store.string());
  EXPECT_FALSE(files.take_changed());
  // A save through a temporary name, renamed over the old file.
  write_file(files, "TUNE.$$$", "new bytes");
  // After the rename, only the final name may appear among the saved files.
  ASSERT_TRUE(files.rename("TUNE.$$$", "tune.nwt").ok());
  write_file(files, "SONGS/OTHER.MOD", "mod");
  std::vector<std::string> saved = files.take_saved();
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (std::vector<std::string>{(store / "SONGS/OTHER.MOD").string(), (store / "tune.nwt").string()}));
  // Stays true after take_saved, so the saved list and the changed flag are taken separately.
  EXPECT_TRUE(files.take_changed());
  EXPECT_TRUE(files.take_saved().empty());
  EXPECT_FALSE(files.take_changed());

  // Reading is no save; a file written and then removed is not offered.
  const FileResult h = files.open("tune.nwt");
  ASSERT_TRUE(h.ok());
  uint8_t byte = 0;
  files.read(h.value, &byte, 1);
  files.close(h.value);
  EXPECT_TRUE(files.take_saved().empty());
  EXPECT_FALSE(files.take_changed());
  write_file(files, "GONE.TMP", "x");
  // Removing the file drops it from the saved list but still counts as a change.
  ASSERT_TRUE(files.remove("gone.tmp").ok());
  EXPECT_TRUE(files.take_saved().empty());
  EXPECT_TRUE(files.take_changed());
  std::ifstream in(store / "tune.nwt");
  std::string content;
  std::getline(in, content);
  // The bytes written under the temporary name are found under the new name.
  EXPECT_EQ(content, "new bytes");
}

}  // namespace
}  // namespace nw
