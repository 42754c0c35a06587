/*
 * Keeps the DOS mouse driver's state in a plain MouseDriver that the backends update. Each range
 * change goes through ordered_range and then move_pointer, so the position always stays inside the
 * ranges. The counters are read and cleared in one step.
 */
#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace nw {
namespace {

// std::clamp wants min <= max; ordered_range is what makes that hold for every stored range.
int clamp_into(int value, PointerRange range) { return std::clamp(value, range.min, range.max); }

}  // namespace

void reset_driver(MouseDriver& driver) {
  // A default MouseDriver has the full-screen ranges and zero counts; x and y are not copied from
  // it.
  const MouseDriver fresh;
  driver.horizontal = fresh.horizontal;
  driver.vertical = fresh.vertical;
  driver.presses = fresh.presses;
  driver.wheel = fresh.wheel;
  // Brings the position that was kept into the new full-screen ranges.
  move_pointer(driver, driver.x, driver.y);
}

// (200, 10) gives {10, 200}.
PointerRange ordered_range(int a, int b) { return PointerRange{std::min(a, b), std::max(a, b)}; }

void limit_horizontal(MouseDriver& driver, int a, int b) {
  driver.horizontal = ordered_range(a, b);
  move_pointer(driver, driver.x, driver.y);
}

void limit_vertical(MouseDriver& driver, int a, int b) {
  driver.vertical = ordered_range(a, b);
  move_pointer(driver, driver.x, driver.y);
}

void move_pointer(MouseDriver& driver, int x, int y) {
  driver.x = clamp_into(x, driver.horizontal);
  driver.y = clamp_into(y, driver.vertical);
}

// Button 2 counts as left, 3 as right.
void count_press(MouseDriver& driver, int button) { ++driver.presses[button & 1]; }

int take_press_count(MouseDriver& driver, int button) {
  // Hands back the count and leaves 0, so the next call sees only later presses.
  return std::exchange(driver.presses[button & 1], 0);
}

void turn_wheel(MouseDriver& driver, int notches) { driver.wheel += notches; }

int take_wheel(MouseDriver& driver) { return std::exchange(driver.wheel, 0); }

}  // namespace nw
