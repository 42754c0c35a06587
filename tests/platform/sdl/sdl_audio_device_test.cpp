#include "platform/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace nw {
namespace {

// Waits (at most a few seconds of wall time) until the device has pulled `frames` from the engine.
bool wait_for_frames(const AudioEngine& engine, uint64_t frames) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine.samples_rendered() < frames) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Waits (at most a few seconds of wall time) until the device rests or plays, as asked.
bool wait_for_rest(const SdlAudioDevice& device, bool resting) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.resting() != resting) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A tone on channel 0 that holds while keyed and dies away within some milliseconds after.
void key_tone(AudioEngine& engine, bool on) {
  for (const auto& [reg, value] : {std::pair{0x20, 0x01}, {0x23, 0x01}, {0x43, 0x00}, {0x63, 0xF4}, {0x83, 0x06},
                                   {0xA0, 0x41}})
    engine.opl_write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
  engine.opl_write(0xB0, on ? 0x31 : 0x11);
}

struct CountingTick : TickRoutine {
  int ticks = 0;
  void tick() override { ++ticks; }
};

TEST(SdlAudioDevice, DummyDriverPullsTheEngineAndRunsTheTimer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine(SdlAudioDevice::sample_rate_hz);
  CountingTick tick;
  {
    SdlAudioDevice device(engine);
    ASSERT_TRUE(device.has_sound()) << device.error();
    EXPECT_EQ(device.driver(), "dummy");
    {
      InterruptsHeld held(engine);
      engine.install_tick_routine(&tick);
      engine.set_timer_rate(0x1000);  // about 291 ticks a second
    }
    ASSERT_TRUE(wait_for_frames(engine, 4800));
  }
  // The device is closed: nothing renders any more.
  const uint64_t after_close = engine.samples_rendered();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(engine.samples_rendered(), after_close);
  EXPECT_GE(tick.ticks, 25);
}

TEST(SdlAudioDevice, DiskDriverWritesTheSpeakerToneToTheFile) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("notewright-disk-audio-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // write as fast as the engine renders
  AudioEngine engine(SdlAudioDevice::sample_rate_hz);
  engine.speaker_tone_mode();
  engine.speaker_divisor(0x0A98);
  engine.speaker_on();
  {
    SdlAudioDevice device(engine);
    ASSERT_TRUE(device.has_sound()) << device.error();
    ASSERT_TRUE(wait_for_frames(engine, 19200));
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<size_t>(file.tellg());
  file.seekg(0);
  std::vector<int16_t> samples(bytes / 2);
  file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  file.close();
  std::filesystem::remove(path);
  // SDL's disk driver may write silent buffers before the device starts: the tone begins at the
  // first sound. From there the file holds the engine's output as rendered: a square wave, both
  // sides alike, that crosses zero upwards about 440 times a second.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  first -= first % 2;
  const size_t frames = 9600;
  ASSERT_GE(samples.size(), first + frames * 2) << "the file holds too little sound";
  int rising = 0;
  for (size_t i = 1; i < frames; ++i) {
    const size_t at = first + i * 2;
    EXPECT_EQ(samples[at], samples[at + 1]);
    if (samples[at - 2] < 0 && samples[at] >= 0) ++rising;
  }
  EXPECT_NEAR(rising, 88, 2);  // 0.2 s of 440 Hz
}

TEST(SdlAudioDevice, WithoutADeviceASilentClockKeepsTheTimerRunning) {
  // An engine made for another rate cannot feed the device; the tick must run all the same, or a
  // play screen would wait for ever.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine(44100);
  CountingTick tick;
  SdlAudioDevice device(engine);
  EXPECT_FALSE(device.has_sound());
  EXPECT_FALSE(device.error().empty());
  {
    InterruptsHeld held(engine);
    engine.install_tick_routine(&tick);
    engine.set_timer_rate(0x1000);
  }
  ASSERT_TRUE(wait_for_frames(engine, 4410));
  InterruptsHeld held(engine);
  EXPECT_GE(tick.ticks, 25);
}

// An idle tracker's device closes and no thread wakes for it; a note, input or a player opens it
// again and the engine goes on.
TEST(SdlAudioDevice, RestsWhileQuietAndOpensAgainForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine(SdlAudioDevice::sample_rate_hz);
  CountingTick tick;  // made before the device, which may still run it until the device goes
  SdlAudioDevice device(engine, {}, 100);
  ASSERT_TRUE(device.has_sound()) << device.error();
  ASSERT_TRUE(wait_for_rest(device, true)) << "quiet since power-on";
  EXPECT_TRUE(device.has_sound()) << "resting is not losing the sound";
  const uint64_t rested_at = engine.samples_rendered();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(engine.samples_rendered(), rested_at) << "nothing pulls while resting";

  key_tone(engine, true);
  ASSERT_TRUE(wait_for_rest(device, false)) << "a note opens it";
  ASSERT_TRUE(wait_for_frames(engine, rested_at + 24000));
  EXPECT_FALSE(device.resting()) << "a held note keeps it open";
  key_tone(engine, false);
  ASSERT_TRUE(wait_for_rest(device, true)) << "the release died away";

  engine.note_input();
  ASSERT_TRUE(wait_for_rest(device, false)) << "input opens it";
  ASSERT_TRUE(wait_for_rest(device, true));

  {
    InterruptsHeld held(engine);
    engine.install_tick_routine(&tick);
    engine.set_timer_rate(0x1000);
  }
  ASSERT_TRUE(wait_for_frames(engine, engine.samples_rendered() + 4800)) << "a player opens it";
  InterruptsHeld held(engine);
  EXPECT_GE(tick.ticks, 25);
  EXPECT_FALSE(device.resting());
}

TEST(SdlAudioDevice, TheSilentClockRestsAndWakesAsTheDeviceDoes) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine(44100);  // no device for this rate: the silent clock keeps time
  CountingTick tick;
  SdlAudioDevice device(engine, {}, 100);
  ASSERT_FALSE(device.has_sound());
  ASSERT_TRUE(wait_for_rest(device, true));
  const uint64_t rested_at = engine.samples_rendered();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(engine.samples_rendered(), rested_at);
  {
    InterruptsHeld held(engine);
    engine.install_tick_routine(&tick);
    engine.set_timer_rate(0x1000);
  }
  ASSERT_TRUE(wait_for_frames(engine, rested_at + 4410));
  InterruptsHeld held(engine);
  EXPECT_GE(tick.ticks, 25);
}

TEST(SdlAudioDevice, ARecordingToDiskNeverRests) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("notewright-disk-rest-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  AudioEngine engine(SdlAudioDevice::sample_rate_hz);
  {
    SdlAudioDevice device(engine, {}, 10);
    ASSERT_TRUE(device.has_sound()) << device.error();
    ASSERT_TRUE(wait_for_frames(engine, 48000));  // a second of quiet, a hundred times the rest
    EXPECT_FALSE(device.resting());
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace nw
