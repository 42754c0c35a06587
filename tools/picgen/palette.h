#pragma once
#include "files/picture_block.h"

namespace picgen {

// The palette of the main picture, 0..255 per component; both pictures are painted with it and
// the program loads it (divided by 4) at start-up:
//   0..15     black, three purples, three reds, three greens, three greys, three yellows
//   16..31    the first meter bar's gradient, from dark red up to orange and back to red
//   32..239   the same gradient for the other thirteen bars
//   240..254  five three-step ramps: cyan, magenta, sea green, orange, pink
//   255       near white, the mouse pointer
nw::KpictPalette main_palette();

}  // namespace picgen
