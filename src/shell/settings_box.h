#pragma once

namespace nw {

struct Program;

// The CONFIG box: the window's zoom, 4:3 or square pixels, full screen, sound on or off, the
// audio buffer, the pattern editor's edit step and follow play, one row each on the dialog box's
// face. A left click on a row (or Insert) takes its next value, a right click (or Delete) the one
// before; each change applies at once. OK (or "O") keeps them and writes the settings file;
// CANCEL ("C", Escape) puts back what was in effect when the box opened.
void show_settings_box(Program& program);

}  // namespace nw
