#include <array>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/screen_layout.h"
#include "screen/text.h"

namespace nw {
namespace {

using layout::dialog_face;
constexpr int line_length = 15;

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Text at width factor 2, centred on the box: every character is 8 pixels wide.
void draw_centred(uint8_t* screen, std::string_view text, int y) {
  draw_text(screen, text, layout::dialog_centre_x - 4 * static_cast<int>(text.size()), y, layout::white, 2);
}

// The message is cut every 15 characters, not at spaces, into n + 1 lines where n is its length
// over 15 rounded to the nearest whole number; the lines are centred around y 97.
void draw_message(uint8_t* screen, std::string_view message) {
  const int length = static_cast<int>(message.size());
  const int n = (2 * length + line_length) / (2 * line_length);
  for (int i = 0; i <= n; ++i) {
    const size_t start = static_cast<size_t>(line_length) * i;
    const std::string_view line = start < message.size() ? trim_spaces(message.substr(start, line_length)) : "";
    draw_centred(screen, line, layout::dialog_message_y(n, i));
  }
}

}  // namespace

int dialog_box(Ui ui, const std::string& title, const std::string& message) {
  uint8_t* screen = ui.machine.display.frame_buffer();
  const uint16_t box = screen_offset(layout::dialog_x, layout::dialog_y);
  std::array<uint8_t, dialog_face.w * dialog_face.h> covered{};
  save_rect(screen, box, covered.data(), 0, dialog_face.w, dialog_face.h, screen_width);
  copy_rect(ui.sprite_sheet.bytes.data(), screen_offset(dialog_face.x, dialog_face.y), screen, box, dialog_face.w,
            dialog_face.h, screen_width);
  draw_centred(screen, title, layout::dialog_title_y);
  draw_message(screen, message);

  int answer = 0;
  while (answer == 0) {
    const InputEvent event = poll_input(ui);
    const int x = ui.pointer.pointer_x, y = ui.pointer.pointer_y;
    if (event.key == "O" || (event.button == 1 && layout::dialog_ok.hit(x, y))) answer = 1;
    else if (event.key == "C" || (event.button == 1 && layout::dialog_cancel.hit(x, y))) answer = 2;
  }
  restore_rect(covered.data(), 0, screen, box, dialog_face.w, dialog_face.h, screen_width);
  return answer;
}

}  // namespace nw
