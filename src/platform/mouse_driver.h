#pragma once
#include <array>

#include "platform/display.h"

namespace nw {

// The bounds the driver keeps the pointer in on one axis (function 7 or 8), min <= max always.
struct PointerRange {
  int min = 0;
  int max = 0;
};

// What the DOS mouse driver itself remembers, whichever device moves the pointer: the position in
// screen pixels, the ranges, and the presses per button (0 left, 1 right) not yet read. A backend
// feeds it the host's moves and presses and answers the Mouse services from it, so that every
// backend treats the program's calls alike.
struct MouseDriver {
  int x = 0;
  int y = 0;
  PointerRange horizontal{0, screen_width - 1};
  PointerRange vertical{0, screen_height - 1};
  std::array<int, 2> presses{};
  int wheel = 0;  // notches not yet read, positive away from the user
};

// Function 0: presses forgotten, the ranges the whole screen. The position stays where it is: on a
// desktop it is the host's own pointer, which the reset does not move.
void reset_driver(MouseDriver& driver);

// The driver takes a range given as max, min as min, max (programs of the time relied on it).
PointerRange ordered_range(int a, int b);
// Functions 7 and 8: the new range, and the pointer brought into it.
void limit_horizontal(MouseDriver& driver, int a, int b);
void limit_vertical(MouseDriver& driver, int a, int b);

// A move of the mouse or function 4: the pointer goes there, kept within the ranges.
void move_pointer(MouseDriver& driver, int x, int y);

// A press of button 0 (left) or 1 (right); other numbers are taken by their lowest bit, as the
// services read them.
void count_press(MouseDriver& driver, int button);
// Function 5's count: the presses of the button since it was last asked, which it then forgets.
int take_press_count(MouseDriver& driver, int button);

// The wheel turned by `notches`; read_wheel's answer is the sum since it was last asked.
void turn_wheel(MouseDriver& driver, int notches);
int take_wheel(MouseDriver& driver);

}  // namespace nw
