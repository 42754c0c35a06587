// notewright_tour: the screenshots of the README's "Your first song", made by the whole tracker on
// the headless machine. It works in a new temporary folder (so the FILES BOX lists only the
// tour's files) and writes one PNG per step into OUTPUT_DIR:
//
//   notewright_tour OUTPUT_DIR        (make tour writes them into docs/tour)
//
// The steps are a newcomer's first session: start an AdLib song, write notes, give instrument 1 an
// FM voice, play, save, close, load it back, import an Amiga module (written beforehand from the
// same song by the program's own module saver) and give its silent instruments voices with V.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/mod_format.h"
#include "platform/headless/headless_machine.h"
#include "platform/host/png_file.h"
#include "platform/keyboard.h"
#include "program/program.h"
#include "screen/screen_layout.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/tracker.h"

namespace {

namespace fs = std::filesystem;
namespace layout = nw::layout;

// Where the user clicks: the middle of a control.
struct Tour {
  nw::HeadlessMachine& machine;
  nw::Program& program;
  fs::path output;
  int failures = 0;

  void click_menu(int slot) {
    machine.click(nw::main_screen::menu_x(slot % 5) + 19, nw::main_screen::menu_y(slot / 5) + 4);
  }
  void click_arrow(int index) { machine.click(91 + 8 * (index % 2), 11 * (index / 2) + 5); }
  void click_device(int row) { machine.click(112, 11 * row + 4); }
  void click_middle(layout::Region r) { machine.click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  void press(unsigned char scan) { machine.press_extended(scan); }
  void key(char k) { machine.press(std::string(1, k)); }
  // The screen as it is when the program next waits for input, at twice its size as the README's
  // other pictures. Where the pointer shows (not on the play screens, which never read the mouse)
  // it is moved first to the corner where it is a single pixel.
  void shot(const std::string& name, int wait_frames = 0, bool pointer_shows = true) {
    if (pointer_shows) machine.move(319, 199);
    machine.call([this, name] { save_doubled(name); }, wait_frames);
  }
  void save_doubled(const std::string& name) {
    std::vector<uint8_t> doubled(640 * 400);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) doubled[static_cast<size_t>(y * 640 + x)] = machine.pixel(x / 2, y / 2);
    std::string error;
    if (!nw::write_indexed_png(output / name, {doubled.data(), 640, 400, machine.dac().data()}, &error)) {
      std::fprintf(stderr, "notewright_tour: %s: %s\n", name.c_str(), error.c_str());
      ++failures;
    }
  }
};

void script(Tour& t) {
  // 1. An AdLib song of four voices: DEVICE up to ADL, VOICES up three times, the ADL button.
  t.click_arrow(12);
  for (int i = 0; i < 3; ++i) t.click_arrow(14);
  t.click_device(1);
  t.shot("01-start-a-song.png");

  // 2. EDIT: instrument 1 (F4), octave 3 (F2 three times), a tune down the first track, and a bass
  //    an octave lower on the second.
  t.click_menu(nw::slot_edit);
  t.press(nw::key::f4);
  for (int i = 0; i < 3; ++i) t.press(nw::key::f2);
  for (const char k : std::string("QEDFGFDE")) {
    t.machine.type(std::string(1, k));
    t.press(nw::key::down);
    t.press(nw::key::down);
  }
  for (int i = 0; i < 16; ++i) t.press(nw::key::up);
  for (int i = 0; i < 8; ++i) t.press(nw::key::right);
  t.press(nw::key::f1);
  for (const char k : std::string("QQGG")) {
    t.machine.type(std::string(1, k));
    for (int i = 0; i < 4; ++i) t.press(nw::key::down);
  }
  t.shot("02-write-notes.png");
  t.key(nw::key::escape);

  // 3. INSTRUMEN: the voice of instrument 1, switched on with the ADLIB FM SYNTHETISER bar, and
  //    its feedback stepped up twice.
  t.click_menu(nw::slot_instrument);
  t.click_middle(layout::fm_switch);
  for (int i = 0; i < 2; ++i) t.click_middle(layout::fm_arrow(1, 5, 0));
  t.shot("03-make-a-voice.png");
  t.click_middle(layout::fm_exit);

  // 4. PLAY, a second in, then Escape.
  t.key('P');
  t.shot("04-play.png", 70, false);
  t.key(nw::key::escape);

  // 5. SAVE NWT as FIRST.NWT: the FILES BOX with the name typed, then the STATUS line once the song
  //    is saved. A module is written from the same song for step 8, as another tracker would have
  //    left one.
  t.key('S');
  t.machine.click(152, 136);
  t.machine.type("FIRST");
  t.shot("05-save.png");
  t.key(nw::key::enter);
  t.key('O');
  t.shot("06-saved.png");
  t.machine.call([&t] {
    const nw::FileImage module = nw::write_module(t.program.song);
    std::FILE* f = std::fopen("TUNE.MOD", "wb");
    if (!f || std::fwrite(module.bytes.data(), 1, module.bytes.size(), f) != module.bytes.size()) ++t.failures;
    if (f) std::fclose(f);
  });

  // 6. Close the song: its device button again.
  t.click_device(1);
  t.shot("07-close.png");

  // 7. LOAD NWT: the box offers FIRST.NWT; O takes it.
  t.key('L');
  t.shot("08-load.png");
  t.key('O');

  // 8. Close it again, and LOAD MOD the module.
  t.click_device(1);
  t.click_menu(nw::slot_load_mod);
  t.shot("09-import-a-module.png");
  // TUNE.MOD is the third line of the list, after "." and "..": one click selects it, a second
  // takes it.
  t.machine.click(198, 84);
  t.machine.click(198, 84);
  t.shot("10-module-loaded.png");

  // 9. V: the module's instruments get voices from the built-in bank.
  t.key('V');
  t.shot("11-give-voices.png");

  // The second page of the help: every key added to the original's.
  t.click_menu(nw::slot_about);
  t.press(nw::key::page_down);
  t.shot("12-help-more-keys.png");
  t.click_middle(layout::fm_exit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notewright_tour OUTPUT_DIR\n");
    return 2;
  }
  std::error_code ec;
  const fs::path output = fs::absolute(argv[1]);
  fs::create_directories(output, ec);
  std::string folder = (fs::temp_directory_path() / "notewright-tour-XXXXXX").string();
  if (ec || ::mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "notewright_tour: cannot make %s or a temporary folder\n", output.c_str());
    return 1;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  int status = 0;
  {
    nw::HeadlessMachine machine;
    nw::Program program(machine.machine());
    // A step the tracker never takes must not leave the tour running: ten seconds after the script
    // runs out, the program is ended anyway.
    machine.set_run_out_frames(700);
    Tour tour{machine, program, output};
    script(tour);
    status = nw::run_tracker(program, argc > 0 ? argv[0] : "");
    if (!machine.script_done()) {
      std::fprintf(stderr, "notewright_tour: the tracker ended before the tour did\n");
      status = 1;
    }
    if (tour.failures > 0) status = 1;
  }
  fs::current_path(previous);
  fs::remove_all(folder, ec);
  return status;
}
