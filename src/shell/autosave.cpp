#include "shell/autosave.h"

#include <utility>

#include "files/recovery_format.h"
#include "platform/clock.h"
#include "platform/letters.h"
#include "program/program.h"
#include "program/user_action.h"
#include "screen/input.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"

namespace nw {
namespace {

constexpr size_t dialog_line = 15;

RecoveryState current_state(const Program& program) {
  return recovery_state_of(program.session, program.song_file_name, program.song_file_base);
}

void note_problem(AutosaveState& a, const std::string& problem) {
  if (a.problem_shown) return;
  a.problem_shown = true;
  a.notice = problem;
}

// The finished writes: a failure leaves an older copy on disk, so the song waits to be written
// again; a success lets the next failure be said again.
void take_report(Program& program) {
  AutosaveState& a = program.autosave;
  const RecoveryWriteReport report = program.recovery->take_report();
  if (report.written) a.problem_shown = false;
  if (!report.problem.empty()) {
    a.copy_failed = true;
    note_problem(a, report.problem);
  }
}

// What the dialog box names the song by: its file, else its name, else that it never had either.
std::string song_label(const Song& song, const RecoveryState& state) {
  const std::string label = state.song_file_name.empty() ? song_title(song) : state.song_file_name;
  return label.empty() ? "NEW SONG" : upper_case(label).substr(0, dialog_line);
}

// OK in the offer: the copy's song and session in place, as the user left them.
void open_recovered(Program& program, const RecoveryCopy& copy, const RecoveryState& state) {
  replace_song(program.song, program.incoming_song);
  program.history.clear(false);  // nothing of it is in a file: the user saves it
  restore_session(state, program.session);
  program.song_file_name = state.song_file_name;
  program.song_file_base = state.song_file_base;
  refresh_panel(program);
  if (const int device = program.song.active_device; device >= 1 && device <= 3) toggle_device_highlight(program, device);
  update_window_title(program);
  AutosaveState& a = program.autosave;
  a = AutosaveState{};
  const std::string problem = program.recovery->adopt_copy(copy);
  if (!problem.empty()) {
    note_problem(a, problem);
    return;  // the copy stays where it was, for the next start; this one writes its own
  }
  a.has_copy = true;
  a.copied_changes = program.history.change_count();
  a.copied_state = state;
}

}  // namespace

void autosave_chore(Program& program) {
  if (program.recovery == nullptr || program.machine.clock == nullptr) return;
  AutosaveState& a = program.autosave;
  take_report(program);
  if (!unsaved_changes(program)) {
    if (a.has_copy) program.recovery->remove_copy();
    a.has_copy = a.copy_failed = a.waiting = false;
    return;
  }
  const RecoveryState state = current_state(program);
  const uint64_t changes = program.history.change_count();
  if (a.has_copy && !a.copy_failed && a.copied_changes == changes && a.copied_state == state) {
    a.waiting = false;
    return;
  }
  const uint64_t now = program.machine.clock->elapsed_ms();
  if (!a.waiting) {
    a.waiting = true;
    a.waiting_since_ms = now;
  }
  if (now - a.waiting_since_ms < autosave_delay_ms) return;
  a.waiting = false;
  FileImage image = write_recovery(program.song, state);
  if (!image.ok()) {
    note_problem(a, "AUTOSAVE: " + image.error);
    return;
  }
  program.recovery->write_copy(std::move(image.bytes));
  a.has_copy = true;
  a.copy_failed = false;
  a.copied_changes = changes;
  a.copied_state = state;
  take_report(program);  // a store that writes at once has its answer already
}

void discard_recovery_copy(Program& program) {
  if (program.recovery == nullptr) return;
  program.recovery->remove_copy();
  program.autosave = AutosaveState{};
}

std::string take_autosave_notice(Program& program) { return std::exchange(program.autosave.notice, {}); }

void offer_recovered_songs(Program& program) {
  if (program.recovery == nullptr) return;
  RecoveryStore& store = *program.recovery;
  for (const RecoveryCopy& copy : store.leftover_copies()) {
    const auto bytes = store.read_copy(copy);
    if (!bytes) continue;  // gone since it was listed: its tracker removed it on the way out
    RecoveryState state;
    if (!parse_recovery(*bytes, program.incoming_song, state).loaded) {
      const std::string aside = store.set_aside(copy, true);
      program.status_message =
          aside.empty() ? "DAMAGED RECOVERY COPY CANNOT BE MOVED ASIDE!" : "DAMAGED RECOVERY COPY KEPT AS " + aside;
      continue;
    }
    const std::string question = "RECOVER SONG ? " + song_label(program.incoming_song, state);
    if (dialog_box(program.ui(), program_title, question) == 1) {
      open_recovered(program, copy, state);
      program.status_message = "SONG RECOVERED. SAVE IT TO KEEP IT!";
      return;
    }
    const std::string aside = store.set_aside(copy, false);
    program.status_message = aside.empty() ? "RECOVERY COPY CANNOT BE MOVED ASIDE!" : "RECOVERY COPY KEPT AS " + aside;
  }
}

}  // namespace nw
