/*
 * Binds edits to SongHistory: a UserAction opens a history step when built and closes it when
 * destroyed, then retitles the window. undo_step moves through the history and pulls the session's
 * position and pattern back inside the changed song. The title comes from the file name and the
 * history's modified flag.
 */
#include "program/user_action.h"

#include <algorithm>

#include "platform/display.h"
#include "program/program.h"
#include "version.h"

namespace nw {

UserAction::UserAction(Program& program, const std::string& label, const EditPlace& place) : program_(program) {
  program_.history.open_step(label, place);
}

UserAction::~UserAction() {
  program_.history.close_step();
  update_window_title(program_);
}

const EditStep* undo_step(Program& program, bool redo) {
  SongHistory& history = program.history;
  const EditStep* step = redo ? history.redo(program.song) : history.undo(program.song);
  if (step == nullptr) {
    program.status_message = redo ? "NOTHING TO REDO" : "NOTHING TO UNDO";
    return nullptr;
  }
  const std::string where = place_text(step->place);
  program.status_message = (redo ? "REDO: " : "UNDO: ") + step->label + (where.empty() ? "" : " " + where);
  Session& s = program.session;
  const Song& song = program.song;
  // After an undo the song may be shorter: with song_length 3, position 5 becomes 2. An empty song
  // clamps to 0 through the max.
  s.position = std::clamp(s.position, 0, std::max(song.song_length - 1, 0));
  if (step->place.kind == EditPlace::Kind::panel) follow_order(s, song);
  s.current_pattern = std::clamp(s.current_pattern, 0, std::max(song.pattern_count - 1, 0));
  update_window_title(program);
  return step;
}

std::string window_title(const Program& program) {
  std::string title = program_name;
  if (!program.song_file_name.empty()) title += " - " + program.song_file_name;
  if (song_open(program.song) && program.history.modified()) title += " *";
  return title;
}

void update_window_title(Program& program) { program.machine.display.set_title(window_title(program)); }

}  // namespace nw
