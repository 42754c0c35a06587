#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace nw {

// The BIOS keyboard buffer between a desktop's key events and the program's key reads: it held 15
// keys, and what came beyond was lost.
struct KeyBuffer {
  static constexpr size_t capacity = 15;
  std::deque<std::string> keys;

  bool empty() const { return keys.empty(); }
  void push(std::string key_string) {
    if (keys.size() < capacity) keys.push_back(std::move(key_string));
  }
  // The oldest key; the buffer must not be empty.
  std::string take() {
    std::string k = std::move(keys.front());
    keys.pop_front();
    return k;
  }
};

}  // namespace nw
