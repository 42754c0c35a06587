#pragma once
#include <string>

#include "song/song_history.h"

namespace nw {

struct Program;

// One user action as one undo step: every change to the song made while it lives is undone and
// redone together. Actions nest (only the outermost counts); one that changes nothing leaves no
// step. When it ends, the window title shows whether the song now differs from its file.
class UserAction {
 public:
  UserAction(Program& program, const std::string& label, const EditPlace& place = {});
  ~UserAction();
  UserAction(const UserAction&) = delete;
  UserAction& operator=(const UserAction&) = delete;

 private:
  Program& program_;
};

// Undoes (redo: redoes) the last step and says so on the STATUS line ("UNDO: NOTE PAT 001 ROW 12
// TRK 03", "NOTHING TO UNDO"). Returns the step, so the caller can show where it was; nullptr when
// there was none. The session is brought back inside the song: POSITION and RESTART within the
// length, PATTERN following the order list when the step changed the song's header values.
const EditStep* undo_step(Program& program, bool redo);

// "NOTEWRIGHT", then " - " and the song file's name when it has one, then " *" while the song
// differs from its file.
std::string window_title(const Program& program);
void update_window_title(Program& program);

}  // namespace nw
