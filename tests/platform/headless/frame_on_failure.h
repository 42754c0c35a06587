#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/headless/headless_machine.h"

namespace nw::test {

// A member of a test fixture, made after the machine: when the test fails, the screen is written
// to <build>/failed-frames/<suite>.<test>.png and the name printed, so the failure can be seen.
class FrameOnFailure {
 public:
  explicit FrameOnFailure(const HeadlessMachine& machine) : machine_(machine) {}
  FrameOnFailure(const FrameOnFailure&) = delete;
  FrameOnFailure& operator=(const FrameOnFailure&) = delete;
  ~FrameOnFailure() {
    if (!::testing::Test::HasFailure()) return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return;
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = std::filesystem::path(NW_BINARY_DIR) / "failed-frames";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / (name + ".png");
    if (machine_.save_png(file)) std::cerr << "the screen at the failure: " << file.string() << "\n";
  }

 private:
  const HeadlessMachine& machine_;
};

}  // namespace nw::test
