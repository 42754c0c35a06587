#pragma once

namespace nw {

// The mouse driver's services by function number, in screen pixels (the DOS driver's half-pixel
// units are not kept: the backends report pixels of the 320 x 200 picture directly).
class Mouse {
 public:
  virtual ~Mouse() = default;
  virtual int reset() = 0;                                    // function 0: -1 when a driver answers
  virtual void read_position(int& x, int& y) = 0;             // function 3
  virtual void set_position(int x, int y) = 0;                // function 4
  virtual int read_press_count(int button) = 0;               // function 5: 0 left, 1 right
  virtual void set_horizontal_range(int min_x, int max_x) = 0;  // function 7
  virtual void set_vertical_range(int min_y, int max_y) = 0;    // function 8
  // The wheel, which the DOS driver did not know: notches turned since last asked, positive away
  // from the user (up the list), negative towards. A mouse without a wheel answers 0.
  virtual int read_wheel() { return 0; }
};

}  // namespace nw
