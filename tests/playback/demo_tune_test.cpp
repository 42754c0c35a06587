#include "playback/demo_tune.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "playback/sound_ops.h"

namespace nw {
namespace {

TEST(DemoTune, PlaysItsRowsLikeAPlayerAndEndsSilent) {
  AudioEngine engine(48000);
  engine.set_recording(true);
  DemoTune tune(engine);
  tune.start();
  const uint64_t ticks = static_cast<uint64_t>(DemoTune::rows()) * DemoTune::ticks_per_row;
  std::vector<int16_t> out(256 * 2);
  int16_t loudest = 0;
  while (!tune.finished()) {
    engine.render(out.data(), 256);
    for (const int16_t v : out) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
  }
  EXPECT_EQ(engine.ticks_since_install(), ticks);
  EXPECT_GT(loudest, 4000);
  EXPECT_LT(loudest, 32767);  // the mix never clips

  // Each FM note is struck on the first tick of a row: key off, then the frequency with key on.
  std::map<uint64_t, std::vector<PortEvent>> by_tick;
  const auto events = engine.take_recording();
  for (const PortEvent& e : events)
    if (e.in_tick) by_tick[e.tick].push_back(e);
  int strikes = 0, speaker_writes = 0;
  for (const auto& [tick, writes] : by_tick) {
    bool keyed_off[9] = {};
    for (const PortEvent& e : writes) {
      if (e.op == PortOp::speaker_divisor) ++speaker_writes;
      if (e.op != PortOp::opl_write || e.reg < 0xB0 || e.reg > 0xB8) continue;
      const int channel = e.reg - 0xB0;
      if ((e.value & key_on_bits) == 0) {
        keyed_off[channel] = true;
        continue;
      }
      ++strikes;
      EXPECT_EQ(tick % DemoTune::ticks_per_row, 0u) << tick;
      EXPECT_TRUE(keyed_off[channel]) << tick;
    }
    EXPECT_EQ(writes.back().op, PortOp::acknowledge_tick);
  }
  EXPECT_GT(strikes, DemoTune::rows());
  EXPECT_EQ(speaker_writes, static_cast<int>(ticks));

  tune.stop();
  // Stopping gives the timer back and leaves every channel keyed off at full attenuation.
  const auto stop = engine.take_recording();
  ASSERT_GE(stop.size(), 2u);
  EXPECT_EQ(stop[0].op, PortOp::restore_timer_routine);
  EXPECT_EQ(stop[1].op, PortOp::set_timer_rate);
  EXPECT_EQ(stop[1].reg, 0);
  EXPECT_EQ(stop.back().op, PortOp::speaker_off);
  int silenced = 0;
  for (const PortEvent& e : stop) silenced += e.op == PortOp::opl_write && e.reg >= 0x43 && e.reg <= 0x55 && e.value == 0xFF;
  EXPECT_EQ(silenced, 9);
  const uint64_t ticks_at_stop = engine.ticks_since_install();
  std::vector<int16_t> tail(48000 * 2);
  engine.render(tail.data(), 48000);
  EXPECT_EQ(engine.ticks_since_install(), ticks_at_stop);
  // A chip at rest is silent but for one step per channel (its outputs are ones' complement).
  for (size_t i = 24000 * 2; i < tail.size(); ++i) ASSERT_LE(std::abs(tail[i]), 9) << i;
}

}  // namespace
}  // namespace nw
