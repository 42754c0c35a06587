#pragma once
// Modules with real sample data, for the tests of what their samples sound like.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../shell/module_maker.h"

namespace nw::test {

struct TestSample {
  std::string name;
  std::vector<int8_t> data;  // an even number of bytes
  uint32_t loop_start = 0, loop_length = 0;  // bytes; a length of 0 or 2 is no loop
};

inline constexpr double test_rate = 8363.0;

// A sine of `period` samples whose amplitude falls by e every `tau` seconds (0: never falls).
inline std::vector<int8_t> sine(size_t length, double period, double tau) {
  std::vector<int8_t> d(length);
  for (size_t i = 0; i < length; ++i) {
    const double envelope = tau > 0 ? std::exp(-static_cast<double>(i) / test_rate / tau) : 1.0;
    d[i] = static_cast<int8_t>(std::lround(120 * envelope * std::sin(2 * M_PI * static_cast<double>(i) / period)));
  }
  return d;
}
inline std::vector<int8_t> noise(size_t length, double tau, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(-120, 120);
  std::vector<int8_t> d(length);
  for (size_t i = 0; i < length; ++i) {
    const double envelope = tau > 0 ? std::exp(-static_cast<double>(i) / test_rate / tau) : 1.0;
    d[i] = static_cast<int8_t>(std::lround(value(random) * envelope));
  }
  return d;
}

// make_module's module with the samples in records 1.. and their data after the patterns.
inline std::vector<uint8_t> module_with_samples(const std::vector<ModuleNote>& notes,
                                                const std::vector<TestSample>& samples) {
  std::vector<uint8_t> bytes = make_module(notes);
  for (size_t k = 0; k < samples.size(); ++k) {
    const TestSample& s = samples[k];
    const size_t record = 20 + 30 * k;
    std::fill(bytes.begin() + static_cast<long>(record), bytes.begin() + static_cast<long>(record + 22), 0);
    std::copy(s.name.begin(), s.name.end(), bytes.begin() + static_cast<long>(record));
    const auto put_words = [&](size_t at, size_t byte_count) {
      bytes[at] = static_cast<uint8_t>(byte_count / 2 >> 8);
      bytes[at + 1] = static_cast<uint8_t>(byte_count / 2 & 0xFF);
    };
    put_words(record + 22, s.data.size());
    bytes[record + 25] = 64;
    put_words(record + 26, s.loop_start);
    put_words(record + 28, s.loop_length == 0 ? 2 : s.loop_length);
  }
  for (const TestSample& s : samples)
    for (int8_t v : s.data) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

}  // namespace nw::test
