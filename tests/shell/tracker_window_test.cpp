// The real program in a real window (SDL on a private X server), compared with the headless run
// of the same clicks.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/host/png_file.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

struct TrackerWindow : TrackerFixture {};

TEST_F(TrackerWindow, PanelMatchesTheHeadlessRunAndQuitEndsWithStatusZero) {
  std::string folder = (std::filesystem::temp_directory_path() / "nwwindow-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + NW_SOURCE_DIR + "/tests/shell/tracker_window.sh " +
                              NW_BINARY_DIR + "/notewright " + folder;
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_NE(WEXITSTATUS(raw), 99) << "the window could not be driven";
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "QUIT and OK end the program with status 0";
  const auto shot = read_png_rgb(std::filesystem::path(folder) / "notewright-0001.png");
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 320);
  ASSERT_EQ(shot->height, 200);

  click_device(1);
  click_arrow(2);
  run();
  const RgbImage headless = expand_picture(IndexedPicture{machine.frame(), 320, 200, machine.dac().data()});
  // The panel, the device buttons and the menu: everything left of the logo, rows 0..109.
  int differing = 0;
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 320; ++x)
      for (int c = 0; c < 3; ++c) {
        const size_t i = (static_cast<size_t>(y) * 320 + x) * 3 + c;
        if (shot->rgb[i] != headless.rgb[i]) ++differing;
      }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace nw::test
