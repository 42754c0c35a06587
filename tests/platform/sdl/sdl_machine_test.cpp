#include "platform/sdl/sdl_machine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/png_file.h"

namespace nw {
namespace {

// The real backend on SDL's window-less video driver: events are put in its queue by hand.
struct SdlMachineTest : ::testing::Test {
  static SdlOptions quiet() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlOptions options;
    options.sound = false;
    return options;
  }
  SdlMachine machine{quiet()};

  static void push_key(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  static void push_press(uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (std::string k = machine.read_key(); !k.empty(); k = machine.read_key()) out.push_back(k);
    return out;
  }
};

TEST_F(SdlMachineTest, ClosingTheWindowEndsTheProgram) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_THROW(machine.read_key(), ProgramEnd);

  // With a guard, the program ends only when the guard agrees.
  int asked = 0;
  bool agree = false;
  machine.set_close_guard([&] {
    ++asked;
    return agree;
  });
  // (SDL may hand an event over one poll late: a few reads take whatever is queued.)
  auto read_a_few = [&] {
    for (int i = 0; i < 3; ++i) machine.read_key();
  };
  SDL_PushEvent(&e);
  EXPECT_NO_THROW(read_a_few());
  EXPECT_EQ(asked, 1);
  agree = true;
  SDL_PushEvent(&e);
  EXPECT_THROW(read_a_few(), ProgramEnd);
  EXPECT_EQ(asked, 2);
}

TEST_F(SdlMachineTest, KeysAndTextArriveInOrderAsKeyStrings) {
  push_key(SDLK_a, SDL_SCANCODE_Q);  // AZERTY: the key types its letter through text input
  push_text("a");
  push_key(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  push_key(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
  push_text("8");  // Num Lock's own digit is not taken twice
  push_key(SDLK_8, SDL_SCANCODE_8);
  push_text("8");  // but the digit row's is
  push_text("é");
  push_key(SDLK_DOWN, SDL_SCANCODE_KP_2);  // Num Lock off: the keypad's arrows, which type nothing
  push_key(SDLK_UP, SDL_SCANCODE_KP_8);
  push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  const std::vector<std::string> expected = {"a",    key::extended(key::right), "8", "8", "\x82",
                                             key::extended(key::down), key::extended(key::up), "\x1b"};
  EXPECT_EQ(keys(), expected);
}

TEST_F(SdlMachineTest, TheKeyBufferHoldsFifteenKeys) {
  for (int i = 0; i < 20; ++i) push_text("k");
  EXPECT_EQ(keys().size(), 15u);
}

TEST_F(SdlMachineTest, TheMouseReportsPixelsOfThePictureAndCountsPresses) {
  // The window is 960 x 720: three window pixels across and 3.6 down per picture pixel.
  push_motion(301, 181);
  machine.read_key();
  int x = 0, y = 0;
  machine.read_position(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  push_press(SDL_BUTTON_LEFT, 959, 719);
  push_press(SDL_BUTTON_RIGHT, 959, 719);
  push_press(SDL_BUTTON_RIGHT, 959, 719);
  for (int i = 0; i < 4; ++i) machine.read_key();
  machine.read_position(x, y);
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 199);
  EXPECT_EQ(machine.read_press_count(0), 1);
  EXPECT_EQ(machine.read_press_count(1), 2);
  EXPECT_EQ(machine.read_press_count(1), 0);
  // Ranges clamp the position; a set position stays until the mouse moves again.
  machine.set_horizontal_range(0, 200);
  machine.read_position(x, y);
  EXPECT_EQ(x, 200);
  machine.set_position(20, 30);
  machine.read_position(x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
}

TEST_F(SdlMachineTest, APressIsReadWithThePositionItWasMadeAt) {
  push_press(SDL_BUTTON_LEFT, 30, 36);  // picture (10, 10)
  push_motion(600, 360);                 // picture (200, 100), after the press
  machine.read_key();
  int x = 0, y = 0;
  machine.read_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(machine.read_press_count(0), 1);
  machine.read_key();
  machine.read_position(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
}

TEST_F(SdlMachineTest, F12SavesTheNumberedPicture) {
  const auto old_folder = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() / ("nw-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  machine.set_palette_entry(9, 63, 20, 0);
  for (int i = 0; i < 64000; i += 7) machine.frame_buffer()[i] = 9;
  push_key(SDLK_F12, SDL_SCANCODE_F12);
  push_key(SDLK_F12, SDL_SCANCODE_F12);
  EXPECT_TRUE(keys().empty());  // F12 is the backend's, not the program's
  const auto first = read_png_rgb(folder / "notewright-0001.png");
  const bool second = std::filesystem::exists(folder / "notewright-0002.png");
  EXPECT_EQ(next_screenshot_name(folder), "notewright-0003.png");
  std::filesystem::current_path(old_folder);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(second);
  EXPECT_EQ(*first, expand_picture({machine.frame_buffer(), 320, 200, machine.dac().data()}));
}

TEST_F(SdlMachineTest, TheRetraceBitChangesOnEveryReadOfABusyLoop) {
  // A busy loop sees each phase once: the machine sleeps until the bit changes instead of spinning.
  bool previous = machine.retrace_in_progress();
  for (int i = 0; i < 6; ++i) {
    const bool now = machine.retrace_in_progress();
    EXPECT_NE(now, previous);
    previous = now;
  }
}

TEST_F(SdlMachineTest, TheWheelsNotchesAddUpAsTheUserTurnedIt) {
  for (const auto& [notches, direction] : {std::pair{2, SDL_MOUSEWHEEL_NORMAL}, std::pair{3, SDL_MOUSEWHEEL_FLIPPED}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = static_cast<uint32_t>(direction);
    SDL_PushEvent(&e);
  }
  for (int i = 0; i < 3; ++i) machine.read_key();
  EXPECT_EQ(machine.read_wheel(), 2 - 3);  // a flipped wheel turned away from the user is a turn towards
  EXPECT_EQ(machine.read_wheel(), 0);
}

TEST_F(SdlMachineTest, DroppedFilesWaitInOrderUntilTaken) {
  for (const char* path : {"/home/me/a song.nwt", "/tmp/b.trk"}) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path);  // SDL hands the name over; the machine frees it
    SDL_PushEvent(&e);
  }
  for (int i = 0; i < 3; ++i) machine.read_key();
  EXPECT_EQ(machine.take_dropped_file(), "/home/me/a song.nwt");
  EXPECT_EQ(machine.take_dropped_file(), "/tmp/b.trk");
  EXPECT_EQ(machine.take_dropped_file(), "");
}

TEST_F(SdlMachineTest, TheWindowTakesANewScaleAndAspectAtOnce) {
  machine.set_window_settings(WindowSettings{2, true, false});
  EXPECT_EQ(machine.window_settings(), (WindowSettings{2, true, false}));
  machine.set_window_settings(WindowSettings{4, false, false});
  EXPECT_EQ(machine.window_settings(), (WindowSettings{4, false, false}));
  EXPECT_GE(machine.largest_window_scale(), 4);
}

TEST_F(SdlMachineTest, TheSoundDeviceOpensAgainWithTheUsersBufferOrCloses) {
  EXPECT_EQ(machine.sound_error(), "sound is off");
  machine.engine().set_sound_output(SoundOutput{true, 128});
  EXPECT_EQ(machine.sound_error(), "");  // the dummy device plays
  EXPECT_EQ(machine.engine().sound_output(), (SoundOutput{true, 128}));
  const uint64_t before = machine.engine().samples_rendered();
  machine.engine().set_sound_output(SoundOutput{false, 512});
  EXPECT_EQ(machine.sound_error(), "sound is off");
  // Without a device the silent clock keeps the player's time.
  for (int i = 0; i < 100 && machine.engine().samples_rendered() <= before + 4800; ++i) SDL_Delay(10);
  EXPECT_GT(machine.engine().samples_rendered(), before + 4800);
}

}  // namespace
}  // namespace nw
