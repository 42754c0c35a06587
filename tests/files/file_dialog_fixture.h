#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"

namespace nw::test {

// A fresh folder of the test's own files, made the current directory for the test's lifetime (the
// file dialog works on the current directory); the previous one comes back and the folder goes.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nw-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Paths are relative to the folder.
  void file(const std::string& name, const std::string& bytes = "") const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  void folder(const std::string& name) const { std::filesystem::create_directories(path_ / name); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The headless machine with eyes: whenever the program takes a key or a mouse press, the screen
// as the user saw it at that moment is kept, and an optional hook runs (to change the disk under
// the program's feet, say). Frames are kept in the order the events were taken.
class WatchedInput final : public Keyboard, public Mouse {
 public:
  explicit WatchedInput(HeadlessMachine& machine) : machine_(machine) {}

  Machine machine() { return Machine{machine_, *this, *this, machine_.engine(), machine_.files()}; }
  const std::vector<std::array<uint8_t, 64000>>& frames() const { return frames_; }
  void on_event(std::function<void(int event)> hook) { hook_ = std::move(hook); }

  std::string read_key() override {
    std::string k = machine_.read_key();
    if (!k.empty()) seen();
    return k;
  }
  int set_typematic() override { return machine_.set_typematic(); }
  int reset() override { return machine_.reset(); }
  void read_position(int& x, int& y) override { machine_.read_position(x, y); }
  void set_position(int x, int y) override { machine_.set_position(x, y); }
  int read_press_count(int button) override {
    const int n = machine_.read_press_count(button);
    if (n > 0) seen();
    return n;
  }
  void set_horizontal_range(int min_x, int max_x) override { machine_.set_horizontal_range(min_x, max_x); }
  void set_vertical_range(int min_y, int max_y) override { machine_.set_vertical_range(min_y, max_y); }
  int read_wheel() override {
    const int n = machine_.read_wheel();
    if (n != 0) seen();
    return n;
  }

 private:
  void seen() {
    frames_.emplace_back();
    std::memcpy(frames_.back().data(), machine_.frame(), 64000);
    if (hook_) hook_(static_cast<int>(frames_.size()) - 1);
  }

  HeadlessMachine& machine_;
  std::vector<std::array<uint8_t, 64000>> frames_;
  std::function<void(int)> hook_;
};

}  // namespace nw::test
