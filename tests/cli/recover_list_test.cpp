// `notewright --recover-list`: the copies the tracker would offer, found without a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/file_dialog_fixture.h"
#include "files/files_fixture.h"
#include "files/recovery_format.h"
#include "platform/host/host_recovery_store.h"
#include "song/session.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  const nw::testing::Bytes bytes = nw::testing::read_bytes(file);
  return std::string(bytes.begin(), bytes.end());
}

struct RecoverList : ::testing::Test {
  TempFolder temp;
  fs::path folder = temp.path() / "notewright";

  // The tool's exit status and standard output, with XDG_STATE_HOME at the temporary folder.
  std::pair<int, std::string> list() {
    const fs::path out = temp.path() / "out.txt";
    const std::string command = "XDG_STATE_HOME=" + temp.path().string() + " " + NW_BINARY_DIR +
                                "/notewright --recover-list >" + out.string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out)};
  }
  // A copy left by `pid` (its store ends as a crashed tracker's would), holding a song named `name`.
  void leave_copy(int pid, const std::string& name, const std::string& file) {
    Song song;
    Session session;
    start_song(song, session, 2);
    set_name(song, 0, name);
    RecoveryState state;
    state.song_file_name = file;
    HostRecoveryStore store({.folder = folder.string(), .pid = pid, .own_thread = false, .write = {}});
    store.write_copy(write_recovery(song, state).bytes);
  }
};

TEST_F(RecoverList, SaysWhenThereIsNothing) {
  const auto [status, out] = list();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "no recovery copies in " + folder.string() + "\n");
}

TEST_F(RecoverList, NamesEachCopyWithItsTimeAndSongAndTakesNone) {
  leave_copy(4711, "my tune", "TUNE.NWT");
  leave_copy(4712, "", "");
  nw::testing::write_bytes(folder / "recovery-4713.nwt", nw::testing::text_bytes("not a copy"));
  const auto [status, out] = list();
  EXPECT_EQ(status, 0);
  const std::string date = "  20";  // the time follows the path: "  2026-12-13 04:15:02  "
  EXPECT_NE(out.find((folder / "recovery-4711.nwt").string() + date), std::string::npos) << out;
  EXPECT_NE(out.find("TUNE.NWT  \"my tune\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("(never saved)  \"\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("recovery-4713.nwt" ), std::string::npos) << out;
  EXPECT_NE(out.find("damaged (the tracker will set it aside)\n"), std::string::npos) << out;
  // Listing moves nothing: the copies are all still offered.
  EXPECT_EQ(list().second, out);
  HostRecoveryStore after({.folder = folder.string(), .pid = 1, .own_thread = false, .write = {}});
  EXPECT_EQ(after.leftover_copies().size(), 3u);
}

}  // namespace
}  // namespace nw::test
