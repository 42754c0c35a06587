#include "shell/tracker.h"

#include <cstdio>

#include "platform/display.h"
#include "platform/machine.h"
#include "shell/autosave.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "program/program.h"
#include "shell/startup.h"

namespace nw {

int run_tracker(Program& program, const std::string& argv0) {
  // Run-time errors reach the STATUS line through error_report from here on: every operation
  // reports into status_message and carries on.
  program.status_message = welcome_line;
  const StartupResult started = run_startup(program, argv0);
  if (!started.ok) {
    std::fprintf(stderr, "notewright: %s\n", started.problem.c_str());
    return 1;
  }
  refresh_panel(program);
  offer_recovered_songs(program);
  try {
    run_main_loop(program);
  } catch (const ProgramEnd&) {
  }
  program.machine.display.set_close_guard({});  // the program is over: nothing left to ask about
  program.machine.keyboard.set_idle_task({});
  return 0;
}

}  // namespace nw
