#pragma once
#include <cstdint>
#include <string>

#include "files/recovery_format.h"

namespace nw {

// Where the autosave stands: what this process's recovery copy holds, and how long the song has
// differed from it.
struct AutosaveState {
  bool has_copy = false;          // a copy of this process is on disk, or on its way there
  bool copy_failed = false;       // the last write of it failed: the copy on disk is older
  uint64_t copied_changes = 0;    // the history's change_count for the song in the copy
  RecoveryState copied_state;     // the session values in the copy
  bool waiting = false;           // the song or the session differs from the copy
  uint64_t waiting_since_ms = 0;  // machine time when the difference was first seen
  bool problem_shown = false;     // a failure has been reported: not again until a write succeeds
  std::string notice;             // a failure waiting for the STATUS line
};

}  // namespace nw
