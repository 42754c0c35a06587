#include "shell/file_commands.h"

#include <string>

#include "program/program.h"
#include "shell/file_dialog.h"
#include "shell/main_screen.h"
#include "shell/panel.h"
#include "shell/song_io.h"

namespace nw {
namespace {

// The name the next FILES BOX offers: the chosen one without its dot and extension.
void remember_song_file(Program& program, const std::string& name) {
  program.song_file_base = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// After a save that worked the STATUS line says what was written.
void say_saved(Program& program, const std::string& name) { program.status_message = "SAVED " + name; }

}  // namespace

bool file_command_needs_no_song(const Program& program) { return !song_open(program.song); }
bool file_command_needs_song(const Program& program) { return song_open(program.song); }

void load_nwt_command(Program& program) {
  const std::string name = file_dialog(program, "*.NWT");
  if (name.empty()) return;
  remember_song_file(program, name);
  // A file that did not load leaves the program without a song and the panel as it was; the
  // reason waits on the STATUS line.
  if (load_song(program, name)) show_opened_song(program);
}

void show_opened_song(Program& program) {
  follow_order(program.session, program.song);
  refresh_panel(program);
  // Devices 4 and 5 have no button of their own: their highlight falls on the logo.
  const int device = program.song.active_device;
  if (device >= 1 && device <= 5) toggle_device_highlight(program, device);
  program.session.marked_track = 0;
}

void save_nwt_command(Program& program) {
  const std::string name = file_dialog(program, "*.NWT");
  if (name.empty()) return;
  remember_song_file(program, name);
  if (save_song(program, name)) say_saved(program, name);
}

void load_track_command(Program& program) {
  const std::string name = file_dialog(program, "*.TRK");
  if (!name.empty()) load_track(program, name);
}

void save_track_command(Program& program) {
  const std::string name = file_dialog(program, "*.TRK");
  if (!name.empty() && save_track(program, name)) say_saved(program, name);
}

void load_mod_command(Program& program) {
  const std::string name = file_dialog(program, "*.MOD");
  if (!name.empty()) {
    remember_song_file(program, name);
    // A module that loaded is an AdLib song (DEVICE ADL, 4 voices), shown as any opened song is.
    if (load_module(program, name)) {
      show_opened_song(program);
      return;
    }
  }
  // One that did not leaves the program without a song, the reason on the STATUS line; the NAME
  // field showed the instrument names as they loaded, and the panel shows the empty song again.
  refresh_panel(program);
  program.session.marked_track = 0;
}

void save_mod_command(Program& program) {
  const std::string name = file_dialog(program, "*.MOD");
  if (!name.empty() && save_module(program, name)) say_saved(program, name);
}

}  // namespace nw
