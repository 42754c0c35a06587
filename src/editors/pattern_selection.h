#pragma once
#include <string>

#include "editors/pattern_editor.h"

namespace nw {

// The selection keys: Shift with the cursor keys stretches the selection from where the cursor
// stood (Page Up / Page Down by 16 rows), the view following as with the plain keys; Ctrl+A
// selects the cursor's track, and pressed again the whole pattern. True when the key was one.
bool apply_selection_key(Program& program, PatternCursor& cursor, const std::string& key);

// The cells a block key works on: the selection, or else the cell under the cursor.
CellRect chosen_cells(const PatternCursor& cursor);

// XORs the text of the selected cells in view with the program's highlight value: called once
// to show the selection and once more, at the same view, to take it away.
void toggle_selection_highlight(Program& program, const PatternCursor& cursor);

}  // namespace nw
