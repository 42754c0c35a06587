#include "shell/help_screen.h"

#include <string_view>

#include "platform/keyboard.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/screen_layout.h"
#include "screen/text.h"
#include "program/program.h"
#include "version.h"

namespace nw {
namespace {

struct HelpLine {
  int x, y;
  uint8_t colour;
  const char* text;
};

// The fixed lines; the about text fills y 133, 139 and 145.
constexpr HelpLine help_lines[] = {
    {70, 127, 15, "--------------------------------------------"},
    {2, 151, 6, "EFFECT AND PARAMETERS:"},
    {94, 151, 9, "000->NOP, 0XY->ARPEGGIO, 1XY->SLIDE UP/DIV"},
    {2, 157, 9, "2XY->SLIDE DOWN/DIV, 3XY->SLIDE UP, 4XY->SLIDE DOWN, 5XY->SET VOLUME"},
    {2, 163, 9, "6XY TO 9XY->UNUSED YET, AXY->RETRIGGER SAMPLE/XYDIV, BXY->SET KEY SPEED XY/DIV"},
    {2, 169, 9, "CXY->GOTO POSITION N\xF8XY, DXY->UNUSED YET, E0Y->SET/RESET FILTER Y"},
    {2, 175, 9, "F00->STOP PLAYING AND GOTO RESTART"},
    {2, 181, 9, "F01->STOP PATTERN AND GOTO NEXT PATTERN, F02->STOP INSTRUMENT"},
    {2, 187, 6, "HOT KEYS:"},
    {42, 187, 9, "F1->OCTAVE -, F2->OCTAVE +, F3->PREV. INSTRUMENT, F4->NEXT INSTRUMENT"},
    {2, 193, 9, "F7->SELECT TRACK, F8->COPY TRACK, Q->QUIT, L->LOAD, S->SAVE, P->PLAY, E->EDIT"},
};

// The second page: the keys and commands added since, and what the first page never said (the
// piano keys, the cursor keys, how digits are typed, how a song is closed, how an FM voice is
// switched on). A line is an optional heading in the first page's heading colour, then its text in
// the first page's text colour one character after it; every line fits the 318 pixels of the
// cleared area.
struct MoreKeysLine {
  int x, y;
  std::string_view heading;
  std::string_view text;
};

constexpr MoreKeysLine more_keys_lines[] = {
    {60, 127, "MORE KEYS:", "PAGE UP OR PAGE 1->BACK, EXIT->CLOSE"},
    {2, 133, "PIANO KEYS:", "AZERTY Q Z S E D F T G Y H U J, QWERTY A W S E D F T G Y H U J"},
    {2, 139, "", "PLAY C- C# D- D# E- F- F# G- G# A- A# B- IN THE OCTAVE OF F1/F2, SPACE->NO NOTE"},
    {2, 145, "EDITOR:", "ARROWS->MOVE, INSERT/DELETE->PUSH/PULL TRACK, SHIFT+F1/F2->EDIT STEP"},
    {2, 151, "", "0-9 A-F->OCTAVE, INSTRUMENT (2 DIGITS), EFFECT, PARAMETER (2 DIGITS)"},
    {2, 157, "", "CTRL+Z->UNDO, CTRL+Y OR CTRL+SHIFT+Z->REDO, F9->MUTE TRACK, F10->SOLO TRACK"},
    {2, 163, "BLOCK:", "SHIFT+ARROWS/PGUP/PGDN->SELECT, CTRL+A->TRACK/PATTERN, CTRL+C->COPY"},
    {2, 169, "", "CTRL+X->CUT, CTRL+V->PASTE, CTRL+UP/DOWN->SEMITONE, CTRL+PGUP/PGDN->OCTAVE"},
    {2, 175, "FM VOICE:", "CLICK ADLIB FM SYNTHETISER->ON, L->LOAD, S->SAVE SBI, PGUP/PGDN->BANK"},
    {2, 181, "MAIN:", "V->VOICES FOR SILENT INSTRUMENTS, CONFIG->SETTINGS, SONG'S DEVICE->CLOSE"},
    {2, 187, "PLAYING:", "1 TO 9, 0->MUTE/UNMUTE TRACK 1 TO 10, F->FOLLOW PLAY, ESC->STOP"},
    {2, 193, "WINDOW:", "DROP A FILE->OPEN IT, ALT+ENTER->FULL SCREEN, F12->SCREENSHOT"},
};

constexpr uint8_t heading_colour = 6, text_colour = 9, label_colour = 12;

constexpr int text_end_x(const MoreKeysLine& line) {
  const size_t heading = line.heading.empty() ? 0 : line.heading.size() + 1;
  return line.x + static_cast<int>(4 * (heading + line.text.size())) - 2;  // a glyph's last column
}
static_assert([] {
  for (const MoreKeysLine& line : more_keys_lines)
    if (text_end_x(line) > layout::help_clear.right()) return false;
  return true;
}());

// The page button, drawn as the pictures draw a button: a dark purple face, light purple edges above
// and left, black below and right, the label in white in the middle.
void draw_page_button(uint8_t* screen, std::string_view label) {
  const layout::Rect r = layout::help_page_face;
  fill_screen_rect(screen, r.x, r.y, r.w, r.h, layout::dark_purple);
  fill_screen_rect(screen, r.x, r.y, r.w - 1, 1, layout::light_purple);
  fill_screen_rect(screen, r.x, r.y, 1, r.h - 1, layout::light_purple);
  fill_screen_rect(screen, r.x, r.bottom(), r.w, 1, layout::black);
  fill_screen_rect(screen, r.right(), r.y, 1, r.h, layout::black);
  const int label_w = 4 * static_cast<int>(label.size()) - 1;
  draw_text(screen, label, r.x + 1 + (r.w - 2 - label_w + 1) / 2, r.y + 2, label_colour, 1);
}

void draw_page(Program& program, int page) {
  uint8_t* screen = program.screen();
  const layout::Rect area = layout::help_clear;
  fill_screen_rect(screen, area.x, area.y, area.w, area.h, layout::field_purple);
  // The close button is the FM editor panel's EXIT button, which lies at the same place.
  copy_rect(program.sprite_sheet_picture().bytes.data(), screen_offset(2, 121), screen, screen_offset(2, 121), 20, 9,
            320);
  if (page == 1) {
    draw_page_button(screen, "PAGE 2");
    for (const HelpLine& line : help_lines) draw_text(screen, line.text, line.x, line.y, line.colour, 1);
    const auto about = about_lines();
    for (int i = 0; i < 3; ++i) draw_text(screen, about[i], 2, 133 + 6 * i, 12, 1);
    return;
  }
  draw_page_button(screen, "PAGE 1");
  for (const MoreKeysLine& line : more_keys_lines) {
    int x = line.x;
    if (!line.heading.empty()) {
      draw_text(screen, line.heading, x, line.y, heading_colour, 1);
      x += 4 * static_cast<int>(line.heading.size() + 1);
    }
    draw_text(screen, line.text, x, line.y, text_colour, 1);
  }
}

}  // namespace

std::array<std::string, 3> about_lines() {
  return {std::string(program_name) + " " + program_version +
              ": PATTERN TRACKER FOR PC SPEAKER, ADLIB AND SOUND BLASTER PRO",
          "FREE SOFTWARE UNDER THE MIT LICENCE. FM SOUND: THE NUKED OPL3 CORE (LGPL 2.1)",
          "BY THE NOTEWRIGHT DEVELOPERS. OPL EMULATOR BY ALEXEY KHOKHOLOV (NUKE.YKT)"};
}

void show_help(Program& program) {
  int page = 1;
  draw_page(program, page);
  for (;;) {
    const InputEvent input = poll_input(program.ui());
    // Page Down or the page button on the first page shows the second; Page Up or the page button
    // on the second goes back. Every other key is ignored, as the help always did.
    int wanted = page;
    if (key::is_extended(input.key, key::page_down)) wanted = 2;
    if (key::is_extended(input.key, key::page_up)) wanted = 1;
    const int x = program.pointer.pointer_x, y = program.pointer.pointer_y;
    // The close button is the FM editor's EXIT, and is hit where EXIT is.
    if (input.button == 1 && layout::fm_exit.hit(x, y)) break;
    if (input.button == 1 && layout::help_page_button.hit(x, y)) wanted = 3 - page;
    if (wanted != page) draw_page(program, page = wanted);
  }
  copy_block(program.main_screen_picture().bytes.data(), screen_offset(0, 119), program.screen(),
             screen_offset(0, 119), 81 * 320 / 4, 4);
}

}  // namespace nw
