#include "shell/help_screen.h"

#include "screen/input.h"
#include "screen/primitives.h"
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

bool inside_close_button(int x, int y) { return 2 < x && x < 20 && 121 < y && y < 129; }

}  // namespace

std::array<std::string, 3> about_lines() {
  return {std::string(program_name) + " " + program_version +
              ": PATTERN TRACKER FOR PC SPEAKER, ADLIB AND SOUND BLASTER PRO",
          "FREE SOFTWARE UNDER THE MIT LICENCE. FM SOUND: THE NUKED OPL3 CORE (LGPL 2.1)",
          "BY THE NOTEWRIGHT DEVELOPERS. OPL EMULATOR BY ALEXEY KHOKHOLOV (NUKE.YKT)"};
}

void show_help(Program& program) {
  uint8_t* screen = program.screen();
  fill_screen_rect(screen, 1, 120, 318, 79, 2);
  // The close button is the FM editor panel's EXIT button, which lies at the same place.
  copy_rect(program.sprite_sheet_picture().bytes.data(), screen_offset(2, 121), screen, screen_offset(2, 121), 20, 9,
            320);
  for (const HelpLine& line : help_lines) draw_text(screen, line.text, line.x, line.y, line.colour, 1);
  const auto about = about_lines();
  for (int i = 0; i < 3; ++i) draw_text(screen, about[i], 2, 133 + 6 * i, 12, 1);
  for (;;) {
    const InputEvent input = poll_input(program.ui());
    if (input.button == 1 && inside_close_button(program.pointer.pointer_x, program.pointer.pointer_y)) break;
  }
  copy_block(program.main_screen_picture().bytes.data(), screen_offset(0, 119), screen, screen_offset(0, 119),
             81 * 320 / 4, 4);
}

}  // namespace nw
