// The FILES BOX in the real window, checked against the headless machine. Steps of the driving
// script (file_dialog_window.sh):
//   prepare      in the current folder: writes SONG.NWT, then runs the same steps on the headless
//                tracker with the pointer parked where the script parks it, and keeps the screens a
//                user sees: start.png (after start-up), dialog.png (after L), loaded.png (after two
//                clicks on the song's row)
//   same A B     the two screenshots show the same picture
//   changed A B  the panel of values differs between the two (the load did something)
// Prints one line saying what it found; exits 0 when all is well.
#include <cstdio>
#include <optional>
#include <string>

#include "shell/song_io.h"
#include "files/nwt_format.h"
#include "platform/headless/headless_machine.h"
#include "platform/host/png_file.h"
#include "shell/main_screen.h"
#include "program/program.h"
#include "shell/tracker.h"
#include "song/song_layout.h"
#include "song/session.h"

namespace {

// Where the clicks land: the song is the third record, under "." and "..". Before them the pointer
// is parked low on the right, away from everything the steps draw.
constexpr int row_x = 198, row_y = 84;
constexpr int park_x = 300, park_y = 194;
static_assert(park_y >= 190, "a pointer this low is drawn as one pixel");
// The panel of values and the device buttons.
constexpr int panel_w = 120, panel_h = 110;

int fail(const std::string& why) {
  std::printf("FAILED: %s\n", why.c_str());
  return 1;
}

bool write_song(const std::string& name) {
  nw::HeadlessMachine machine;
  nw::Program program(machine.machine());
  program.session.voices = 3;
  program.session.device_choice = 2;
  nw::start_song(program.song, program.session, 3);  // SBP: six tracks
  program.song.pattern_count = 2;
  program.song.song_length = 4;
  program.song.timer_divisor = 0x2F0F;
  nw::set_name(program.song, 0, "WINDOW SONG");
  for (int row = 0; row < 64; row += 3)
    program.song.pattern_store.at(nw::cell_offset(6, 0, row, row % 6)) = static_cast<uint8_t>(0x31 + row % 12);
  return nw::save_song(program, name);
}

bool save_frame(nw::HeadlessMachine& machine, const std::string& name) {
  return nw::write_indexed_png(name, nw::IndexedPicture{machine.frame(), 320, 200, machine.dac().data()});
}

// A headless tracker after start-up with the pointer parked, then after the given steps.
struct HeadlessRun {
  nw::HeadlessMachine machine;
  nw::Program program{machine.machine()};
  bool started = false;

  explicit HeadlessRun(const std::string& argv0) {
    machine.move(park_x, park_y);
    started = nw::run_tracker(program, argv0) == 0;
  }
  // The program stops where it waits when the steps run out, in the main loop or in a dialog, with
  // the pointer drawn as the user sees it. Going on, it takes the pointer away as the real program
  // does when the pointer moves on (parked low, it is the one pixel the poll saved).
  void go_on() {
    program.screen()[320 * park_y + park_x] = program.pointer.pointer_background[0];
    try {
      nw::run_main_loop(program, false);
    } catch (const nw::ProgramEnd&) {
    }
  }
};

int prepare(const std::string& argv0) {
  if (!write_song("SONG.NWT")) return fail("SONG.NWT not written");
  HeadlessRun first(argv0), second(argv0);
  if (!first.started || !second.started) return fail("the headless tracker did not start");
  if (!save_frame(first.machine, "start.png")) return fail("start.png not written");
  first.machine.type("l");
  first.go_on();
  if (!save_frame(first.machine, "dialog.png")) return fail("dialog.png not written");
  second.machine.type("l");
  second.machine.click(row_x, row_y);
  second.machine.click(row_x, row_y);
  second.go_on();
  if (second.program.song.active_device != 3) return fail("the headless run did not load the song");
  if (!save_frame(second.machine, "loaded.png")) return fail("loaded.png not written");
  std::printf("prepared\n");
  return 0;
}

std::optional<nw::RgbImage> picture(const std::string& name) {
  auto image = nw::read_png_rgb(name);
  if (image && (image->width != 320 || image->height != 200)) image.reset();
  return image;
}

int panel_differences(const nw::RgbImage& a, const nw::RgbImage& b) {
  int differing = 0;
  for (int y = 0; y < panel_h; ++y)
    for (int x = 0; x < panel_w; ++x) {
      const size_t at = (static_cast<size_t>(y) * 320 + x) * 3;
      for (int c = 0; c < 3; ++c)
        if (a.rgb[at + c] != b.rgb[at + c]) {
          ++differing;
          break;
        }
    }
  return differing;
}

int compare(const std::string& how, const std::string& a_name, const std::string& b_name) {
  const auto a = picture(a_name), b = picture(b_name);
  if (!a || !b) return fail("no 320 x 200 picture in " + (a ? b_name : a_name));
  if (how == "same") {
    if (!(*a == *b)) return fail(a_name + " and " + b_name + " differ");
    std::printf("%s is %s\n", a_name.c_str(), b_name.c_str());
    return 0;
  }
  if (panel_differences(*a, *b) == 0) return fail("the panel is the same in " + a_name + " and " + b_name);
  std::printf("the panel changed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string step = argc > 1 ? argv[1] : "";
  if (step == "prepare") return prepare(argv[0]);
  if ((step == "same" || step == "changed") && argc > 3) return compare(step, argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s prepare | same A B | changed A B\n", argv[0]);
  return 2;
}
