#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/sdl/sdl_audio_device.h"
#include "playback/demo_tune.h"
#include "version.h"

namespace {

// Plays the built-in demonstration through the audio device and returns when it has finished.
int play_demo() {
  nw::AudioEngine engine(nw::SdlAudioDevice::sample_rate_hz);
  nw::SdlAudioDevice device(engine);
  if (device.has_sound())
    std::printf("%s %s: playing the demonstration (%s)\n", nw::program_name, nw::program_version,
                device.driver().c_str());
  else
    std::fprintf(stderr, "%s %s: no sound device (%s); the demonstration plays silently\n", nw::program_name,
                 nw::program_version, device.error().c_str());
  nw::DemoTune tune(engine);
  tune.start();
  for (;;) {
    {
      nw::InterruptsHeld held(engine);
      if (tune.finished()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  tune.stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the device plays out its buffer
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", nw::program_name, nw::program_version);
    return 0;
  }
  // Until the main screen is in place, starting without arguments plays the demonstration.
  if (argc == 1 || std::strcmp(argv[1], "--demo") == 0) return play_demo();
  std::fprintf(stderr, "usage: notewright [--demo | --version]\n");
  return 2;
}
