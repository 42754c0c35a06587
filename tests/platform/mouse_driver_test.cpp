/*
 * Tests the plain mouse driver state and the functions acting on it. Range limits accept their two
 * bounds in either order and pull the pointer inside them, and every move is clamped to them.
 * Presses are tallied per button and wheel notches summed until read. A reset clears counts and
 * restores the full 320×200 range while the pointer stays put.
 */
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace nw {
namespace {

TEST(MouseDriver, ARangeGivenEitherWayRoundKeepsThePointerInIt) {
  struct Case {
    int a, b;     // as the program passes them to function 7 or 8
    int at;       // where the pointer was
    int min, max;  // the range the driver keeps
    int now;      // where the pointer is then
  };
  // For example, {100, 10, 300} gives the range 10..100 and pulls the pointer from 300 to 100.
  // {-5, -20, 0} gives -20..-5 and moves the pointer from 0 to -5.
  const Case cases[] = {
      {10, 100, 300, 10, 100, 100}, {100, 10, 300, 10, 100, 100}, {100, 10, 0, 10, 100, 10},
      {100, 10, 50, 10, 100, 50},   {60, 60, 0, 60, 60, 60},       {-5, -20, 0, -20, -5, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.a << ", " << c.b << " with the pointer at " << c.at);
    MouseDriver d;
    d.x = d.y = c.at;
    limit_horizontal(d, c.a, c.b);
    limit_vertical(d, c.a, c.b);
    EXPECT_EQ(d.horizontal.min, c.min);
    EXPECT_EQ(d.horizontal.max, c.max);
    EXPECT_EQ(d.vertical.min, c.min);
    EXPECT_EQ(d.vertical.max, c.max);
    EXPECT_EQ(d.x, c.now);
    EXPECT_EQ(d.y, c.now);
  }
}

TEST(MouseDriver, MovesStopAtTheEdgesOfTheRanges) {
  struct Case {
    int x, y, want_x, want_y;
  };
  const Case cases[] = {
      {50, 60, 50, 60}, {0, 0, 10, 20}, {300, 150, 100, 90}, {-7, 95, 10, 90}, {101, 19, 100, 20},
  };
  MouseDriver d;
  limit_horizontal(d, 10, 100);
  // Given as 90, 20, the vertical range becomes 20..90, so a move to (-7, 95) lands at (10, 90).
  limit_vertical(d, 90, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move to " << c.x << ", " << c.y);
    move_pointer(d, c.x, c.y);
    EXPECT_EQ(d.x, c.want_x);
    EXPECT_EQ(d.y, c.want_y);
  }
}

TEST(MouseDriver, PressesCountPerButtonUntilRead) {
  MouseDriver d;
  count_press(d, 0);
  count_press(d, 1);
  count_press(d, 0);
  // Button 3 counts as button 1, which is why button 1 reads 2.
  count_press(d, 3);  // the services look at the lowest bit of the button number only
  EXPECT_EQ(take_press_count(d, 0), 2);
  EXPECT_EQ(take_press_count(d, 0), 0);
  EXPECT_EQ(take_press_count(d, 1), 2);
  EXPECT_EQ(take_press_count(d, 1), 0);
}

TEST(MouseDriver, ResetForgetsPressesAndGivesBackTheWholeScreen) {
  MouseDriver d;
  limit_horizontal(d, 40, 100);
  limit_vertical(d, 30, 90);
  move_pointer(d, 50, 60);
  count_press(d, 0);
  count_press(d, 1);
  reset_driver(d);
  EXPECT_EQ(take_press_count(d, 0), 0);
  EXPECT_EQ(take_press_count(d, 1), 0);
  EXPECT_EQ(d.horizontal.min, 0);
  EXPECT_EQ(d.horizontal.max, 319);
  EXPECT_EQ(d.vertical.min, 0);
  EXPECT_EQ(d.vertical.max, 199);
  EXPECT_EQ(d.x, 50);  // the pointer stays where it was
  EXPECT_EQ(d.y, 60);
  // After the reset, a move reaches 319 again, past the old limit of 100.
  move_pointer(d, 319, 0);
  EXPECT_EQ(d.x, 319);
  EXPECT_EQ(d.y, 0);
}

TEST(MouseDriver, TheWheelAddsUpItsNotchesUntilReadAndResetForgetsThem) {
  MouseDriver d;
  turn_wheel(d, 1);
  turn_wheel(d, 2);
  turn_wheel(d, -1);
  // The notches 1 + 2 - 1 add up to 2, and reading them sets the sum back to 0.
  EXPECT_EQ(take_wheel(d), 2);
  EXPECT_EQ(take_wheel(d), 0);
  turn_wheel(d, -3);
  reset_driver(d);
  EXPECT_EQ(take_wheel(d), 0);
}

}  // namespace
}  // namespace nw
