// The crash test on the real program: killed with SIGKILL, started again, the recovered song saved;
// the file is byte for byte the song the same clicks make on the headless machine.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/files_fixture.h"
#include "files/nwt_format.h"
#include "platform/keyboard.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

struct RecoveryWindow : TrackerFixture {};

TEST_F(RecoveryWindow, AKilledTrackersSongComesBackWhole) {
  std::string folder = (fs::temp_directory_path() / "nwrecovery-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + NW_SOURCE_DIR +
                              "/tests/shell/recovery_window.sh " + NW_BINARY_DIR + "/notewright " + folder;
  const int raw = std::system(command.c_str());
  const nw::testing::Bytes saved = nw::testing::read_bytes(fs::path(folder) / "CRASH.NWT");
  int copies_left = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(folder) / "state" / "notewright", error))
    if (entry.path().extension() == ".nwt" || entry.path().extension() == ".NWT") ++copies_left;
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << "the window could not be driven through the crash and the recovery";
  EXPECT_EQ(copies_left, 0) << "the recovered copy went when its song was saved";

  // The same edits on the headless machine.
  click_device(1);
  click_arrow(2);
  click_arrow(16);
  machine.click(100, 103);
  machine.type("crash");
  machine.press("\r");
  machine.type("e");
  machine.type("qwe");
  machine.press(std::string(1, key::escape));
  run();
  ASSERT_TRUE(machine.script_done());
  const nw::testing::Bytes expected = write_nwt(program.song);
  ASSERT_NE(expected[nwt_header_size + 3 + nwt_song_header_size], 0) << "the notes were typed";
  EXPECT_EQ(saved, expected);
}

}  // namespace
}  // namespace nw::test
