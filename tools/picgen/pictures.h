#pragma once
#include "picgen/paint.h"

namespace picgen {

// The main screen: panel, device buttons, menu, logo with the meter bars, NAME / OCTAVE / STATUS
// lines and the empty pattern area.
void paint_main_screen(Canvas& c);

// The sheet of panels the program pastes over the main screen: the FILES BOX at (0, 0), the
// OK / CANCEL box at (118, 0) and the FM voice editor in rows 119..199.
void paint_sprite_sheet(Canvas& c);

}  // namespace picgen
