#include "platform/web/web_recovery_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nw {
namespace {
namespace fs = std::filesystem;

// The page's recovery folder: every change is on the file system by the time the page is told to
// write its store through, so that what it writes is the change.
struct WebRecoveryStoreTest : ::testing::Test {
  fs::path folder = fs::temp_directory_path() /
                    (std::string("nw-web-recovery-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::vector<std::string>> seen;  // the folder's copies each time the page is told
  WebRecoveryStore store{folder.string(), [this] { seen.push_back(copies()); }};

  void SetUp() override { fs::remove_all(folder); }
  void TearDown() override { fs::remove_all(folder); }
  std::vector<std::string> copies() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      if (entry.path().extension() == ".nwt" || entry.path().extension() == ".NWT")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WebRecoveryStoreTest, EachWriteAndRemovalIsOnDiskWhenThePageIsTold) {
  const std::string own = "recovery-" + std::to_string(::getpid()) + ".nwt";
  store.write_copy({1, 2, 3});
  EXPECT_TRUE(store.take_report().written);  // written at once, in the caller: the page has no threads
  store.write_copy({4, 5});
  store.remove_copy();
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{own}, {own}, {}}));
}

TEST_F(WebRecoveryStoreTest, AdoptingAndSettingAsideALeftoverAreOnDiskWhenThePageIsTold) {
  fs::create_directories(folder);
  std::ofstream(folder / "recovery-777001.nwt") << "one";
  std::ofstream(folder / "recovery-777002.nwt") << "two";
  const std::vector<RecoveryCopy> leftovers = store.leftover_copies();
  ASSERT_EQ(leftovers.size(), 2u);
  EXPECT_TRUE(seen.empty()) << "looking changes nothing";
  const auto first = std::find_if(leftovers.begin(), leftovers.end(), [](auto& c) { return c.pid == 777001; });
  const auto second = std::find_if(leftovers.begin(), leftovers.end(), [](auto& c) { return c.pid == 777002; });
  EXPECT_EQ(store.adopt_copy(*first), "");
  const std::string aside = store.set_aside(*second, false);
  ASSERT_FALSE(aside.empty());
  const std::string own = "recovery-" + std::to_string(::getpid()) + ".nwt";
  ASSERT_EQ(seen.size(), 2u);
  // The folder is listed in name order, and where this process's copy falls depends on its pid.
  const auto in_name_order = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(seen[0], in_name_order({own, "recovery-777002.nwt"}));
  EXPECT_EQ(seen[1], in_name_order({aside, own}));
}

}  // namespace
}  // namespace nw
