// Runs the tracker on the headless machine through a script and writes the screen, as the
// desktop program shows it once the program waits for more input, as a binary PPM picture:
//
//   notewright_screen_reference OUT.ppm [STEP...]
//
// A step is click:X,Y (a left click at a pixel of the 320 x 200 screen), key:NAME (one key:
// a character, F1 to F10, Escape, Enter, PageUp, PageDown) or type:TEXT (one key per character). With no step the
// picture is the start-up screen. The browser page's tests compare their canvas with it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/headless/headless_machine.h"
#include "platform/host/png_file.h"
#include "platform/keyboard.h"
#include "program/program.h"
#include "shell/tracker.h"

namespace {

bool add_step(nw::HeadlessMachine& machine, const std::string& step) {
  const size_t colon = step.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = step.substr(0, colon), value = step.substr(colon + 1);
  if (kind == "type") {
    machine.type(value);
  } else if (kind == "click") {
    int x = 0, y = 0;
    if (std::sscanf(value.c_str(), "%d,%d", &x, &y) != 2) return false;
    machine.click(x, y);
  } else if (kind == "key") {
    if (value.size() == 1) machine.press(value);
    else if (value == "Escape") machine.press(std::string(1, nw::key::escape));
    else if (value == "Enter") machine.press(std::string(1, nw::key::enter));
    else if (value == "PageUp") machine.press_extended(nw::key::page_up);
    else if (value == "PageDown") machine.press_extended(nw::key::page_down);
    else if (const int n = value[0] == 'F' ? std::atoi(value.c_str() + 1) : 0; n >= 1 && n <= 10)
      machine.press_extended(static_cast<unsigned char>(nw::key::f1 + n - 1));
    else return false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: notewright_screen_reference OUT.ppm [click:X,Y | key:NAME | type:TEXT]...\n");
    return 2;
  }
  nw::HeadlessMachine machine;
  for (int i = 2; i < argc; ++i)
    if (!add_step(machine, argv[i])) {
      std::fprintf(stderr, "notewright_screen_reference: not a step: %s\n", argv[i]);
      return 2;
    }
  nw::Program program(machine.machine());
  if (nw::run_tracker(program, argv[0]) != 0) return 1;
  if (!machine.script_done()) {
    std::fprintf(stderr, "notewright_screen_reference: the program ended before the script did\n");
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", nw::screen_width, nw::screen_height);
  for (int i = 0; i < nw::screen_bytes; ++i)
    for (int c = 0; c < 3; ++c) std::fputc(nw::dac_to_8bit(machine.dac()[machine.frame()[i] * 3 + c]), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
