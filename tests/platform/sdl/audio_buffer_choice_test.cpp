#include "platform/sdl/audio_buffer_choice.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace nw {
namespace {

constexpr uint32_t rate_hz = 48000;

uint64_t period_ns(uint16_t frames) { return uint64_t{frames} * 1'000'000'000 / rate_hz; }

// A device on a fake clock: it asks for a buffer once a period, plus whatever delay the machine
// adds before the request gets through. Records when the choice asked for a longer buffer, and
// reopens at once as the device's reopener would.
struct FakeDevice {
  AudioBufferChoice choice{rate_hz};
  uint64_t now_ns = 1'000'000'000;
  std::vector<uint16_t> reopened_with;

  void request() {
    if (choice.buffer_requested(now_ns)) {
      choice.device_reopened();
      reopened_with.push_back(choice.buffer_frames());
    }
  }
  // `count` requests a period apart, each delayed by `delay_ns` from where the device wanted it.
  void steady(int count, uint64_t delay_ns = 0) {
    for (int i = 0; i < count; ++i) {
      now_ns += period_ns(choice.buffer_frames()) + delay_ns;
      request();
    }
  }
  // The machine stalls: one request comes `periods` periods after the one before.
  void stall(double periods) {
    now_ns += static_cast<uint64_t>(periods * static_cast<double>(period_ns(choice.buffer_frames())));
    request();
  }
  void seconds(double s) { steady(static_cast<int>(s * rate_hz / choice.buffer_frames())); }
};

TEST(AudioBufferChoice, StartsShortAndStaysShortWhereTheMachineKeepsUp) {
  FakeDevice device;
  EXPECT_EQ(device.choice.buffer_frames(), 128);
  device.seconds(60);
  EXPECT_EQ(device.choice.underruns(), 0u);
  EXPECT_TRUE(device.reopened_with.empty());
}

TEST(AudioBufferChoice, JitteredRequestsThatKeepThePaceAreNoUnderruns) {
  // The scheduler wakes the callback up to 40 % of a period late or early, around the device's
  // beat, and the card's clock runs 100 ppm slower than the host's.
  FakeDevice device;
  device.steady(AudioBufferChoice::settling_requests);
  std::mt19937 random(3);
  const auto period = static_cast<int64_t>(period_ns(128));
  std::uniform_int_distribution<int64_t> jitter(-period * 4 / 10, period * 4 / 10);
  const uint64_t beat0 = device.now_ns;
  const uint64_t slow_period = static_cast<uint64_t>(period) + static_cast<uint64_t>(period) / 10000;
  for (uint64_t k = 1; k < 200000; ++k) {  // 9 minutes
    device.now_ns = static_cast<uint64_t>(static_cast<int64_t>(beat0 + k * slow_period) + jitter(random));
    device.request();
  }
  EXPECT_EQ(device.choice.underruns(), 0u);
  EXPECT_EQ(device.choice.buffer_frames(), 128);
}

TEST(AudioBufferChoice, CountsARequestLateByMoreThanTheQueuedBuffer) {
  struct Case {
    std::vector<double> gaps_in_periods;
    uint64_t underruns;
  };
  const Case cases[] = {
      {{1.9}, 0},            // late, but the buffer queued ahead still played
      {{2.1}, 1},            // the queued buffer ran out
      {{1.6, 1.6}, 1},       // late twice in a row: the second eats the rest of the queue
      {{1.6, 0.4, 1.6}, 0},  // caught up in between: the device asked again at once
      {{1.6, 1.0, 1.6}, 1},  // still behind when late again
      {{5.0}, 1},            // one long stall is one break in the sound
      {{2.5, 2.5}, 2},
  };
  for (const Case& c : cases) {
    FakeDevice device;
    device.seconds(1);
    for (const double gap : c.gaps_in_periods) device.stall(gap);
    device.seconds(1);
    EXPECT_EQ(device.choice.underruns(), c.underruns) << c.gaps_in_periods.size() << " gaps from " << c.gaps_in_periods[0];
  }
}

TEST(AudioBufferChoice, RequestsThatFillTheQueueAfterOpeningAreNotCounted) {
  FakeDevice device;
  for (int i = 0; i < AudioBufferChoice::settling_requests; ++i) device.stall(4.0);
  device.seconds(1);
  EXPECT_EQ(device.choice.underruns(), 0u);
}

TEST(AudioBufferChoice, GrowsStepByStepOnRepeatedUnderrunsAndCountsThemAll) {
  FakeDevice device;
  device.seconds(1);
  for (int i = 0; i < AudioBufferChoice::underruns_to_grow; ++i) {
    device.stall(3.0);
    device.seconds(1);
  }
  EXPECT_EQ(device.reopened_with, std::vector<uint16_t>{256});
  device.seconds(30);  // keeps up with 256 frames: stays there
  EXPECT_EQ(device.choice.buffer_frames(), 256);
  for (int i = 0; i < AudioBufferChoice::underruns_to_grow; ++i) {
    device.stall(3.0);
    device.seconds(1);
  }
  EXPECT_EQ(device.reopened_with, (std::vector<uint16_t>{256, 512}));
  for (int i = 0; i < 5; ++i) {
    device.stall(3.0);
    device.seconds(1);
  }
  EXPECT_EQ(device.choice.buffer_frames(), 512) << "the longest buffer is the last resort";
  EXPECT_EQ(device.reopened_with.size(), 2u);
  EXPECT_EQ(device.choice.underruns(), uint64_t{2 * AudioBufferChoice::underruns_to_grow + 5});
}

TEST(AudioBufferChoice, UnderrunsFarApartDoNotGrowTheBuffer) {
  FakeDevice device;
  device.seconds(1);
  for (int i = 0; i < 10; ++i) {
    device.stall(3.0);
    device.seconds(6);  // three underruns span 12 s, more than the window
  }
  EXPECT_EQ(device.choice.underruns(), 10u);
  EXPECT_EQ(device.choice.buffer_frames(), 128);
}

}  // namespace
}  // namespace nw
