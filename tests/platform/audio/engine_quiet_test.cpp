// How long the engine has had nothing to sound or time: what lets the audio device rest.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_engine.h"

namespace nw {
namespace {

struct QuietEngine {
  AudioEngine engine{48000};
  int stirs = 0;
  QuietEngine() {
    engine.set_activity_hook([this] { ++stirs; });
  }
  void render(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    engine.render(out.data(), frames);
  }
  // A plain tone on channel 0 with a release of some milliseconds, keyed on or off; on both
  // chips, as a mono song writes.
  void note(bool on) {
    for (const auto& [reg, value] : {std::pair{0x20, 0x01}, {0x23, 0x01}, {0x43, 0x00}, {0x63, 0xF4}, {0x83, 0x06},
                                     {0xA0, 0x41}})
      engine.opl_write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    engine.opl_write(0xB0, on ? 0x31 : 0x11);
  }
};

struct NoTick : TickRoutine {
  void tick() override {}
};

TEST(EngineQuiet, CountsOnlyFramesWithNothingToSoundOrTime) {
  for (const bool stereo : {false, true}) {
    SCOPED_TRACE(stereo ? "stereo" : "mono");
    QuietEngine q;
    q.engine.set_opl_stereo(stereo);
    q.render(4800);
    EXPECT_EQ(q.engine.quiet_frames(), 4800u) << "power-on";

    q.note(true);
    EXPECT_EQ(q.engine.quiet_frames(), 0u);
    q.render(4800);
    EXPECT_EQ(q.engine.quiet_frames(), 0u) << "a note sounds";
    q.note(false);
    q.render(48000);  // the release dies away; in mono the right chip was never heard
    const uint64_t after_release = q.engine.quiet_frames();
    EXPECT_GT(after_release, 0u) << "released";
    EXPECT_LT(after_release, 48000u) << "the release itself is not quiet";

    NoTick tick;
    q.engine.install_tick_routine(&tick);
    q.render(4800);
    EXPECT_EQ(q.engine.quiet_frames(), 0u) << "a timer routine is installed";
    q.engine.restore_timer_routine();
    q.render(480);
    EXPECT_EQ(q.engine.quiet_frames(), 480u);

    q.engine.speaker_tone_mode();
    q.engine.speaker_divisor(0x0A98);
    q.engine.speaker_on();
    q.render(4800);
    EXPECT_EQ(q.engine.quiet_frames(), 0u) << "the speaker sounds";
    q.engine.speaker_off();
    q.render(4800);  // its 1 ms fade
    EXPECT_GT(q.engine.quiet_frames(), 4000u);

    q.engine.note_input();
    EXPECT_EQ(q.engine.quiet_frames(), 0u) << "input";
  }
}

TEST(EngineQuiet, EveryPortOperationAndInputRunsTheActivityHook) {
  QuietEngine q;
  q.engine.opl_write(0x20, 0x01);
  q.engine.speaker_tone_mode();
  q.engine.speaker_divisor(100);
  q.engine.speaker_on();
  q.engine.speaker_off();
  q.engine.set_timer_rate(0x1000);
  NoTick tick;
  q.engine.install_tick_routine(&tick);
  q.engine.restore_timer_routine();
  q.engine.note_input();
  EXPECT_EQ(q.stirs, 9);
  q.render(4800);
  EXPECT_EQ(q.stirs, 9) << "rendering is no activity";
}

}  // namespace
}  // namespace nw
