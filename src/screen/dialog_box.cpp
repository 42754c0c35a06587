#include <array>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "shell/program.h"

namespace nw {
namespace {

// The box face in the sprite sheet and where it goes on the screen.
constexpr int box_width = 124, box_height = 81;
constexpr int box_x = 100, box_y = 60;
constexpr int face_x = 118, face_y = 0;
constexpr int centre_x = 163;  // the middle of the box's text area
constexpr int line_length = 15;
constexpr uint8_t text_colour = 12;

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Text at width factor 2, centred on the box: every character is 8 pixels wide.
void draw_centred(uint8_t* screen, std::string_view text, int y) {
  draw_text(screen, text, centre_x - 4 * static_cast<int>(text.size()), y, text_colour, 2);
}

// The message is cut every 15 characters, not at spaces, into n + 1 lines where n is its length
// over 15 rounded to the nearest whole number; the lines are centred around y 97.
void draw_message(uint8_t* screen, std::string_view message) {
  const int length = static_cast<int>(message.size());
  const int n = (2 * length + line_length) / (2 * line_length);
  for (int i = 0; i <= n; ++i) {
    const size_t start = static_cast<size_t>(line_length) * i;
    const std::string_view line = start < message.size() ? trim_spaces(message.substr(start, line_length)) : "";
    draw_centred(screen, line, 97 - 3 * n + 6 * i);
  }
}

bool inside(int x, int y, int left, int top, int right, int bottom) {
  return left < x && x < right && top < y && y < bottom;
}

}  // namespace

int dialog_box(Program& program, const std::string& title, const std::string& message) {
  uint8_t* screen = program.screen();
  const uint16_t box = screen_offset(box_x, box_y);
  std::array<uint8_t, box_width * box_height> covered{};
  save_rect(screen, box, covered.data(), 0, box_width, box_height, screen_width);
  copy_rect(program.sprite_sheet_picture().bytes.data(), screen_offset(face_x, face_y), screen, box, box_width,
            box_height, screen_width);
  draw_centred(screen, title, 65);
  draw_message(screen, message);

  int answer = 0;
  while (answer == 0) {
    const InputEvent event = poll_input(program);
    const int x = program.pointer.pointer_x, y = program.pointer.pointer_y;
    if (event.key == "O" || (event.button == 1 && inside(x, y, 109, 125, 158, 133))) answer = 1;
    else if (event.key == "C" || (event.button == 1 && inside(x, y, 165, 125, 214, 133))) answer = 2;
  }
  restore_rect(covered.data(), 0, screen, box, box_width, box_height, screen_width);
  return answer;
}

}  // namespace nw
