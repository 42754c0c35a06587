// The recovery folder on the host: copies replaced whole, the lock that tells a running tracker's
// copy from a leftover, leftovers adopted or set aside, and the writer thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/file_dialog_fixture.h"
#include "files/files_fixture.h"
#include "platform/host/host_recovery_store.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;
using nw::testing::Bytes;
using nw::testing::read_bytes;

// Each test gets a fresh temporary folder, and the store's folder, two levels below it, is not
// made in advance.
struct HostRecovery : ::testing::Test {
  TempFolder temp;
  fs::path folder = temp.path() / "state" / "notewright";

  // Makes a store for the given pid in the test folder. own_thread chooses whether writes and
  // removals go through the writer thread, whose queued work finish_writes lets the test wait for.
  std::unique_ptr<HostRecoveryStore> store(int pid, bool own_thread = false) {
    return std::make_unique<HostRecoveryStore>(
        HostRecoveryOptions{.folder = folder.string(), .pid = pid, .own_thread = own_thread, .write = {}});
  }
  // Where a tracker's copy is expected: pid 11 gives recovery-11.nwt.
  fs::path copy_of(int pid) const { return folder / ("recovery-" + std::to_string(pid) + ".nwt"); }
  // Reduces leftover copies to their pids so that a test can compare them with a plain vector.
  static std::vector<int> pids(const std::vector<RecoveryCopy>& copies) {
    std::vector<int> found;
    for (const RecoveryCopy& c : copies) found.push_back(c.pid);
    return found;
  }
};

TEST_F(HostRecovery, TheWriterThreadWritesTheNewestCopyWholeInAPrivateFolder) {
  auto s = store(11, true);
  const Bytes first(5000, 1), second(7000, 2);
  s->write_copy(first);
  // Both writes are queued, and only the newer 7000 bytes must end up in the file.
  s->write_copy(second);
  s->finish_writes();
  EXPECT_EQ(read_bytes(copy_of(11)), second);
  const RecoveryWriteReport report = s->take_report();
  EXPECT_TRUE(report.written);
  EXPECT_EQ(report.problem, "");
  // take_report clears what it returns, so a second call shows nothing written.
  EXPECT_FALSE(s->take_report().written) << "each outcome is reported once";
  // The store makes its folder readable, writable and searchable by the owner alone.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(folder / "recovery-11.tmp"));
  s->remove_copy();
  s->finish_writes();  // the removal, too, is the writer thread's
  EXPECT_FALSE(fs::exists(copy_of(11)));
  s.reset();
  EXPECT_TRUE(fs::is_empty(folder)) << "a tracker that leaves nothing to recover leaves no lock file either";
}

// A copy whose tracker is still running is not listed. Once it ends, the first store to list it
// keeps it to itself until that store ends without adopting it or setting it aside.
TEST_F(HostRecovery, ARunningTrackersCopyIsNoLeftoverAndAHeldLeftoverIsOfferedOnce) {
  auto running = store(21);
  running->write_copy(Bytes(10, 7));
  auto starting = store(22);
  EXPECT_TRUE(starting->leftover_copies().empty());
  running.reset();  // ended without removing its copy, as a crash does
  EXPECT_EQ(pids(starting->leftover_copies()), std::vector<int>{21});
  auto third = store(23);
  EXPECT_TRUE(third->leftover_copies().empty()) << "the first tracker to look holds it while it asks";
  EXPECT_EQ(pids(starting->leftover_copies()), std::vector<int>{21}) << "still its own to offer";
  ASSERT_TRUE(starting->read_copy(starting->leftover_copies()[0]).has_value());
  starting.reset();  // asked but neither took nor moved it: it is offered again next time
  EXPECT_EQ(pids(third->leftover_copies()), std::vector<int>{21});
}

TEST_F(HostRecovery, AnAdoptedLeftoverBecomesTheOwnCopy) {
  store(31)->write_copy(Bytes(10, 3));
  auto s = store(32);
  const auto copies = s->leftover_copies();
  ASSERT_EQ(copies.size(), 1u);
  // An empty string means the adoption worked. The old copy and its lock go, and the bytes
  // reappear under the adopter's own pid.
  EXPECT_EQ(s->adopt_copy(copies[0]), "");
  EXPECT_FALSE(fs::exists(copy_of(31)));
  EXPECT_FALSE(fs::exists(folder / "recovery-31.lock"));
  EXPECT_EQ(read_bytes(copy_of(32)), Bytes(10, 3));
  EXPECT_TRUE(store(33)->leftover_copies().empty()) << "now the copy of a running tracker";
}

// A new store with a reused pid lists the earlier copy as a leftover. Its first write moves that
// copy to an ASIDE- file and then writes its own.
TEST_F(HostRecovery, ACopyOfAnEarlierProcessWithTheSamePidIsNeverWrittenOver) {
  store(41)->write_copy(Bytes(10, 4));
  auto again = store(41);  // a new process that got the same pid (after a restart, say)
  ASSERT_EQ(pids(again->leftover_copies()), std::vector<int>{41});
  again->write_copy(Bytes(20, 5));  // the user did not take it; now it writes its own
  EXPECT_EQ(read_bytes(copy_of(41)), Bytes(20, 5));
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("ASIDE-")) {
      ++aside;
      EXPECT_EQ(read_bytes(entry.path()), Bytes(10, 4));
    }
  EXPECT_EQ(aside, 1);
}

TEST_F(HostRecovery, SetAsideNamesAreDatedAndNeverOverwriteEachOther) {
  store(51)->write_copy(Bytes(1, 1));
  store(52)->write_copy(Bytes(1, 2));
  auto s = store(53);
  std::vector<std::string> names;
  // The second argument picks the DAMAGED- prefix over ASIDE-; here it is set for pid 52 only.
  for (const RecoveryCopy& c : s->leftover_copies()) names.push_back(s->set_aside(c, c.pid == 52));
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.starts_with("ASIDE-2") || name.starts_with("DAMAGED-2"));
    EXPECT_TRUE(name.ends_with("-51.NWT") || name.ends_with("-52.NWT"));
    EXPECT_TRUE(fs::exists(folder / name));
  }
  EXPECT_TRUE(s->leftover_copies().empty());
  EXPECT_FALSE(fs::exists(folder / "recovery-51.lock"));
}

// Changes HOME and XDG_STATE_HOME, then puts back whatever values were there before.
TEST_F(HostRecovery, TheFolderFollowsXdgStateHomeElseHome) {
  const char* saved_state = std::getenv("XDG_STATE_HOME");
  const char* saved_home = std::getenv("HOME");
  const std::string keep_state = saved_state ? saved_state : "", keep_home = saved_home ? saved_home : "";
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_STATE_HOME", "/tmp/states", 1);
  EXPECT_EQ(default_recovery_folder(), "/tmp/states/notewright");
  ::setenv("XDG_STATE_HOME", "relative/states", 1);  // only an absolute path counts
  EXPECT_EQ(default_recovery_folder(), "/home/someone/.local/state/notewright");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(default_recovery_folder(), "/home/someone/.local/state/notewright");
  ::unsetenv("HOME");
  // With neither variable set there is no folder, and the result is an empty string.
  EXPECT_EQ(default_recovery_folder(), "");
  if (saved_state) ::setenv("XDG_STATE_HOME", keep_state.c_str(), 1);
  if (saved_home) ::setenv("HOME", keep_home.c_str(), 1);
}

}  // namespace
}  // namespace nw::test
