#include "shell/tracker.h"

#include <cstdio>

#include "files/error_report.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "shell/autosave.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "program/program.h"
#include "shell/song_opening.h"
#include "shell/startup.h"

namespace nw {

int run_tracker(Program& program, const std::string& argv0, const std::string& song_file) {
  // Run-time errors reach the STATUS line through error_report from here on: every operation
  // reports into status_message and carries on.
  program.status_message = welcome_line;
  const StartupResult started = run_startup(program, argv0);
  if (!started.ok) {
    std::fprintf(stderr, "notewright: %s\n", started.problem.c_str());
    return 1;
  }
  refresh_panel(program);
  // Work a crash left comes first; a song named on the command line then waits for it to be closed.
  offer_recovered_songs(program);
  if (!song_file.empty() && !open_song_path(program, song_file))
    std::fprintf(stderr, "notewright: %s: %s\n", song_file.c_str(), terminal_text(program.status_message).c_str());
  try {
    run_main_loop(program);
  } catch (const ProgramEnd&) {
  }
  program.machine.display.set_close_guard({});  // the program is over: nothing left to ask about
  program.machine.keyboard.set_idle_task({});
  return 0;
}

}  // namespace nw
