#pragma once
#include <string>
#include <vector>

namespace nw {

struct Program;

// Asks for a file name under the mask ("*.NWT", "*.MOD", "*.TRK") in the FILES BOX, a modal panel
// at (100, 45) copied from the top-left corner of the sprite sheet (its places are in
// shell/screen_layout.h), and returns the name, relative to the current directory, or an empty text
// when the user cancelled. Changing drive or directory in the panel changes them for the whole
// program; they stay so after it closes, also on cancel. The box opens in the folder a file of the
// mask was last chosen in, when there is one (shell/settings_store.h).
std::string file_dialog(Program& program, const std::string& mask);

// The same box listing a bank's voices, numbered, under `title` in the mask field: a click shows
// an entry in the name field, a second click on it or OK picks it. Returns its index, or -1 when
// the user cancelled or picked nothing.
int pick_from_list(Program& program, const std::string& title, const std::vector<std::string>& entries);

}  // namespace nw
