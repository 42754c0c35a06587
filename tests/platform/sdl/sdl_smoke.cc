// The real window under a test X server: draws a screen, then waits for what the driving script
// does with xdotool (F12, a typed key, a click) and checks each against what the program knows.
// With --idle it only waits in the pointer poll, for measuring the processor time of an idle
// program (--no-sound leaves the audio engine out of the measure). Prints one line per step passed; exits 0 when all passed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host/png_file.h"
#include "platform/sdl/sdl_machine.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "program/program.h"

namespace {

using clock_type = std::chrono::steady_clock;

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

int fail(const char* why) {
  std::printf("FAILED: %s\n", why);
  std::fflush(stdout);
  return 1;
}

void draw_test_screen(nw::SdlMachine& machine) {
  machine.set_video_mode();
  machine.set_palette_entry(1, 10, 0, 20);
  machine.set_palette_entry(2, 20, 8, 30);
  machine.set_palette_entry(12, 63, 63, 63);
  machine.set_palette_entry(255, 63, 63, 0);
  uint8_t* screen = machine.frame_buffer();
  nw::fill_rect(screen, 0, 320, 200, 320, 1);
  nw::fill_rect(screen, nw::screen_offset(10, 10), 300, 40, 320, 2);
  nw::draw_text(screen, "NOTEWRIGHT SMOKE TEST", 20, 20, 12, 2);
  nw::draw_text(screen, "F12 TAKES A SCREENSHOT: 0123456789 ()+-*/", 20, 35, 12, 1);
}

int run_checks(nw::SdlMachine& machine, nw::Program& program) {
  const auto give_up = clock_type::now() + std::chrono::seconds(60);
  const std::filesystem::path shot = "notewright-0001.png";
  say("ready");
  // 1. The screenshot shows exactly the frame buffer through the palette.
  while (!std::filesystem::exists(shot)) {
    if (clock_type::now() > give_up) return fail("no screenshot");
    if (!machine.read_key().empty()) return fail("F12 reached the program");
  }
  const auto picture = nw::read_png_rgb(shot);
  if (!picture) return fail("the screenshot is no PNG");
  const nw::RgbImage expected = nw::expand_picture({machine.frame_buffer(), 320, 200, machine.dac().data()});
  if (!(*picture == expected)) return fail("the screenshot differs from the frame buffer");
  say("screenshot ok");

  // 2. A typed letter arrives as its character.
  std::string k;
  while (k.empty()) {
    if (clock_type::now() > give_up) return fail("no key");
    k = machine.read_key();
  }
  if (k != "a") return fail(("the key read was not \"a\" but \"" + k + "\"").c_str());
  say("key ok");

  // 3. A click on the window is a left press at its pixel of the picture.
  program.pointer.has_mouse = 1;
  const nw::InputEvent event = nw::poll_input(program.ui());
  if (event.button != 1) return fail("the click was not a left press");
  std::printf("pointer %d %d\n", program.pointer.pointer_x, program.pointer.pointer_y);
  if (program.pointer.pointer_x != 100 || program.pointer.pointer_y != 50) return fail("the click is elsewhere");
  say("mouse ok");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool idle = false, sound = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle") == 0) idle = true;
    if (std::strcmp(argv[i], "--no-sound") == 0) sound = false;
  }
  try {
    nw::SdlOptions options;
    options.screen.title = "NOTEWRIGHT SMOKE";
    options.sound = sound;
    nw::SdlMachine machine(options);
    nw::Program program(machine.machine());
    draw_test_screen(machine);
    if (!machine.sound_error().empty()) std::fprintf(stderr, "no sound: %s\n", machine.sound_error().c_str());
    if (!idle) return run_checks(machine, program);
    program.pointer.has_mouse = 1;
    say("idle");
    for (;;) nw::poll_input(program.ui());
  } catch (const nw::ProgramEnd&) {
    say("window closed");
    return idle ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return 1;
  }
}
