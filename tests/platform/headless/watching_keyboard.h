#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/headless/headless_machine.h"
#include "platform/keyboard.h"

namespace nw::test {

// The headless keyboard, remembering the screen each time the program looks for a key: that is the
// screen while the program waits, with whatever it shows only then (the pointer, a cursor, a box).
struct WatchingKeyboard : Keyboard {
  explicit WatchingKeyboard(HeadlessMachine& m) : machine(m) {}
  std::string read_key() override {
    std::copy_n(machine.frame(), seen.size(), seen.begin());
    return machine.read_key();
  }
  int set_typematic() override { return machine.set_typematic(); }

  HeadlessMachine& machine;
  std::array<uint8_t, 64000> seen{};
};

}  // namespace nw::test
