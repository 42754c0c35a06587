#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_machine.h"
#include "cli/command_line.h"
#include "program/program.h"
#include "shell/tracker.h"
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

// The tracker in a real window, with the host's sound device.
int run_window_tracker(const nw::SdlOptions& window_options, const std::string& argv0) {
  std::unique_ptr<nw::SdlMachine> machine;
  try {
    machine = std::make_unique<nw::SdlMachine>(window_options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "notewright: cannot open the window: %s\n", e.what());
    return 1;
  }
  if (!window_options.sound) std::fprintf(stderr, "notewright: no sound (sound is off); the tracker runs silently\n");
  nw::Program program(machine->machine());
  return nw::run_tracker(program, argv0);
}

}  // namespace

int main(int argc, char** argv) {
  nw::SdlOptions window_options;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (!nw::parse_sdl_option(argv[i], window_options)) arguments.emplace_back(argv[i]);
  const nw::CommandLine command = nw::parse_command_line(arguments);
  switch (command.kind) {
    case nw::CommandKind::tracker: return run_window_tracker(window_options, argc > 0 ? argv[0] : "");
    case nw::CommandKind::demo: return play_demo();
    case nw::CommandKind::version: std::printf("%s %s\n", nw::program_name, nw::program_version); return 0;
    case nw::CommandKind::help: std::printf("%s%s", nw::usage_text().c_str(), nw::sdl_options_help); return 0;
    case nw::CommandKind::invalid:
      std::fprintf(stderr, "notewright: %s (see notewright --help)\n", command.error.c_str());
      return 1;
    default: return nw::run_batch_command(command);
  }
}
