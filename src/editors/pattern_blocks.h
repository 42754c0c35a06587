#pragma once
#include <string>

#include "editors/pattern_editor.h"

namespace nw {

// The block keys, on the selection or else the cell under the cursor: Ctrl+C copies the cells
// into the program's clipboard, Ctrl+X copies and empties them, Ctrl+V pastes the clipboard at
// the cursor (cut at row 63 and at the last track), Ctrl+Up / Ctrl+Down transpose the notes by a
// semitone and Ctrl+Page Up / Ctrl+Page Down by an octave. Each change is one undo step, and the
// STATUS line says what was done. True when the key was one of them.
bool apply_block_key(Program& program, PatternCursor& cursor, const std::string& key);

}  // namespace nw
