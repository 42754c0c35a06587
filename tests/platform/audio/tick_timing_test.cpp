// When the timer's tick routine runs, in output samples.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_engine.h"

namespace nw {
namespace {

// The tick routine notes the output sample each tick runs before.
struct SampleLog : TickRoutine {
  explicit SampleLog(AudioEngine& e) : engine(&e) {}
  AudioEngine* engine;
  std::vector<uint64_t> samples;
  void tick() override { samples.push_back(engine->samples_rendered()); }
};

// What a player does when it starts: with interrupts held, install its tick and set the rate.
void start_timer(AudioEngine& engine, TickRoutine& routine, uint16_t divisor) {
  InterruptsHeld held(engine);
  engine.install_tick_routine(&routine);
  engine.set_timer_rate(divisor);
}

void render(AudioEngine& engine, uint64_t frames) {
  std::vector<int16_t> out(size_t{1} << 21);
  while (frames > 0) {
    const uint64_t block = std::min<uint64_t>(frames, out.size() / 2);
    engine.render(out.data(), block);
    frames -= block;
  }
}

// The agreed rounding: the output sample nearest to `counts` PIT counts, halves rounded up.
uint64_t sample_of(uint64_t counts, uint64_t rate) { return (2 * counts * rate + pit_clock_hz) / (2 * pit_clock_hz); }

struct TickRate : ::testing::TestWithParam<uint32_t> {};

TEST_P(TickRate, AMillionTicksLandOnTheirExactSamples) {
  const uint32_t rate = GetParam();
  constexpr uint64_t divisor = 0x428F, ticks = 1000000;
  AudioEngine engine(rate);
  SampleLog log(engine);
  log.samples.reserve(ticks + 1);
  start_timer(engine, log, divisor);
  render(engine, sample_of(ticks * divisor, rate));
  ASSERT_EQ(log.samples.size(), ticks);  // the millionth tick is due exactly at the end
  for (uint64_t n = 0; n < ticks; ++n)
    ASSERT_EQ(log.samples[n], sample_of(n * divisor, rate)) << "tick " << n;
  render(engine, 1);
  EXPECT_EQ(log.samples.size(), ticks + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, TickRate, ::testing::Values(48000u, 44100u));

TEST(TickTiming, HalfwaySamplesRoundUp) {
  // At 43653 Hz a divisor of 41 is exactly 1.5 samples (41 x 43653 = 1.5 x 1193182), so every
  // odd tick falls half-way between two samples and goes to the later one.
  constexpr uint32_t rate = 43653;
  AudioEngine engine(rate);
  SampleLog log(engine);
  start_timer(engine, log, 41);
  render(engine, 9);
  const std::vector<uint64_t> expected = {0, 2, 3, 5, 6, 8};
  EXPECT_EQ(log.samples, expected);
}

TEST(TickTiming, ANewDivisorTakesEffectFromTheNextTick) {
  constexpr uint64_t first = 0x428F, second = 0x100F;
  for (const bool from_inside : {false, true}) {
    AudioEngine engine(48000);
    struct Changer : SampleLog {
      using SampleLog::SampleLog;
      bool inside = false;
      void tick() override {
        SampleLog::tick();
        if (inside && samples.size() == 11) engine->set_timer_rate(second);  // inside tick 10
      }
    } log(engine);
    log.inside = from_inside;
    start_timer(engine, log, first);
    if (!from_inside) {
      // Between tick 10 and tick 11.
      render(engine, sample_of(10 * first, 48000) + 100);
      ASSERT_EQ(log.samples.size(), 11u);
      engine.set_timer_rate(second);
    }
    render(engine, 48000);
    // Tick 11 was already counting with the old reload; from it on the periods are the new one.
    ASSERT_GE(log.samples.size(), 20u);
    for (uint64_t n = 0; n <= 11; ++n) EXPECT_EQ(log.samples[n], sample_of(n * first, 48000)) << n;
    for (uint64_t n = 12; n < log.samples.size(); ++n)
      EXPECT_EQ(log.samples[n], sample_of(11 * first + (n - 11) * second, 48000)) << n;
  }
}

TEST(TickTiming, RestoringTheTimerRoutineStopsTheTicks) {
  AudioEngine engine(48000);
  SampleLog log(engine);
  start_timer(engine, log, 0x428F);
  render(engine, 4800);
  const size_t before = log.samples.size();
  EXPECT_EQ(before, 8u);  // 0.1 s at about 70 Hz, the first at once
  {
    InterruptsHeld held(engine);
    engine.restore_timer_routine();
    engine.set_timer_rate(0);
  }
  render(engine, 480000);
  EXPECT_EQ(log.samples.size(), before);
  EXPECT_EQ(engine.ticks_since_install(), before);
}

TEST(TickTiming, DivisorZeroTicksAtTheStandardRate) {
  AudioEngine engine(48000);
  SampleLog log(engine);
  start_timer(engine, log, 0);
  render(engine, 48000 * 2);
  ASSERT_EQ(log.samples.size(), 37u);  // 18.2 a second, the first at once
  EXPECT_EQ(log.samples[36], sample_of(36 * 65536, 48000));
}

TEST(TickTiming, TheRecordingTapCarriesSampleAndTickOfEveryWrite) {
  AudioEngine engine(48000);
  struct Writer : TickRoutine {
    AudioEngine* engine = nullptr;
    uint8_t count = 0;
    void tick() override {
      engine->opl_write(0xA0, count++);
      engine->acknowledge_tick();
    }
  } writer;
  writer.engine = &engine;
  engine.set_recording(true);
  engine.opl_write(0x20, 0x01);  // before the player starts
  start_timer(engine, writer, 0x428F);
  render(engine, 10000);
  engine.opl_write(0x40, 0x3F);  // a write from outside between ticks
  render(engine, 1000);
  const auto events = engine.take_recording();

  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0].op, PortOp::opl_write);
  EXPECT_FALSE(events[0].in_tick);
  EXPECT_EQ(events[1].op, PortOp::install_tick_routine);
  EXPECT_EQ(events[2].op, PortOp::set_timer_rate);
  EXPECT_EQ(events[2].reg, 0x428F);
  uint64_t tick = 0;
  bool outside_seen = false;
  for (size_t i = 3; i < events.size(); ++i) {
    const PortEvent& e = events[i];
    if (!e.in_tick) {
      EXPECT_EQ(e.reg, 0x40);
      EXPECT_EQ(e.sample, 10000u);
      EXPECT_EQ(e.tick, 15u);  // ticks 0..14 have run by sample 10000
      outside_seen = true;
      continue;
    }
    ASSERT_EQ(e.op, PortOp::opl_write);
    EXPECT_EQ(e.value, tick);
    EXPECT_EQ(e.tick, tick);
    EXPECT_EQ(e.sample, sample_of(tick * 0x428F, 48000));
    ASSERT_EQ(events[++i].op, PortOp::acknowledge_tick);
    EXPECT_EQ(events[i].tick, tick);
    ++tick;
  }
  EXPECT_TRUE(outside_seen);
  EXPECT_EQ(tick, 17u);  // 11000 samples hold ticks 0..16
  EXPECT_TRUE(engine.take_recording().empty());
}

}  // namespace
}  // namespace nw
