// The mouse services as the program calls them, on each backend: both answer from the same driver
// state, and these pin down that they do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/headless/headless_machine.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_machine.h"

namespace nw {
namespace {

enum class Backend { headless, sdl };

std::string backend_name(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::headless ? "Headless" : "Sdl";
}

struct MouseServices : testing::TestWithParam<Backend> {
  MouseServices() {
    if (GetParam() == Backend::headless) {
      headless = std::make_unique<HeadlessMachine>();
      mouse = headless.get();
    } else {
      // SDL's window-less video driver: presses are put in its event queue by hand.
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      SdlOptions options;
      options.sound = false;
      sdl = std::make_unique<SdlMachine>(options);
      mouse = sdl.get();
    }
  }

  // A press of button 0 (left) or 1 (right) as the host reports it, taken in by the driver.
  void press(int button) {
    if (headless) {
      headless->inject_press(button);
      return;
    }
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    // The machine takes events in while the program waits for a key; a read may end at SDL's
    // mark of the end of a poll and leave what came after it to the next.
    while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl->read_key();
  }

  void expect_position(int x, int y) {
    int read_x = -1, read_y = -1;
    mouse->read_position(read_x, read_y);
    EXPECT_EQ(read_x, x);
    EXPECT_EQ(read_y, y);
  }

  std::unique_ptr<HeadlessMachine> headless;
  std::unique_ptr<SdlMachine> sdl;
  Mouse* mouse = nullptr;
};

TEST_P(MouseServices, ARangeGivenMaxFirstIsTakenAsMinMax) {
  struct Case {
    int min_x, max_x, min_y, max_y;  // as passed to functions 7 and 8
  };
  const Case cases[] = {{10, 100, 20, 90}, {100, 10, 90, 20}, {10, 100, 90, 20}, {100, 10, 20, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ranges " << c.min_x << ", " << c.max_x << " and " << c.min_y << ", "
                                    << c.max_y);
    mouse->set_horizontal_range(0, 319);
    mouse->set_vertical_range(0, 199);
    mouse->set_position(300, 150);
    mouse->set_horizontal_range(c.min_x, c.max_x);
    mouse->set_vertical_range(c.min_y, c.max_y);
    expect_position(100, 90);
    mouse->set_position(0, 0);
    expect_position(10, 20);
    mouse->set_position(55, 66);
    expect_position(55, 66);
  }
}

TEST_P(MouseServices, ResetForgetsPressesAndNarrowedRanges) {
  mouse->set_horizontal_range(10, 100);
  mouse->set_vertical_range(20, 90);
  press(0);
  press(1);
  press(1);
  EXPECT_EQ(mouse->reset(), -1);  // a driver answers
  EXPECT_EQ(mouse->read_press_count(0), 0);
  EXPECT_EQ(mouse->read_press_count(1), 0);
  mouse->set_position(319, 199);
  expect_position(319, 199);
  // Presses made after the reset count again, per button, until read.
  press(1);
  press(0);
  press(1);
  EXPECT_EQ(mouse->read_press_count(1), 2);
  EXPECT_EQ(mouse->read_press_count(0), 1);
  EXPECT_EQ(mouse->read_press_count(1), 0);
}

INSTANTIATE_TEST_SUITE_P(BothBackends, MouseServices, testing::Values(Backend::headless, Backend::sdl),
                         backend_name);

}  // namespace
}  // namespace nw
