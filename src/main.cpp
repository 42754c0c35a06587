#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/host/host_recovery_store.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_machine.h"
#include "cli/command_line.h"
#include "platform/host/config_file.h"
#include "program/program.h"
#include "shell/settings_store.h"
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

// The tracker in a real window, with the host's sound device. The settings file gives the window
// and the sound; the command line's window words win over it for this run.
int run_window_tracker(const std::vector<std::string>& window_words, const std::string& argv0,
                       const std::string& song_file) {
  const std::filesystem::path settings_file =
      nw::settings_file_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  std::string warning;
  const nw::Settings settings = nw::read_settings_file(settings_file, warning);
  if (!warning.empty()) std::fprintf(stderr, "notewright: %s\n", warning.c_str());
  nw::SdlOptions options;
  options.screen.scale = settings.window.scale;
  options.screen.square_pixels = settings.window.square_pixels;
  options.screen.fullscreen = settings.window.fullscreen;
  options.sound = settings.sound.on;
  options.buffer_frames = settings.sound.buffer_frames;
  for (const std::string& word : window_words) nw::parse_sdl_option(word, options);

  std::unique_ptr<nw::SdlMachine> machine;
  try {
    machine = std::make_unique<nw::SdlMachine>(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "notewright: cannot open the window: %s\n", e.what());
    return 1;
  }
  // A device that cannot be opened says so from the thread that opens it, beside the start-up.
  if (!options.sound) std::fprintf(stderr, "notewright: no sound (sound is off); the tracker runs silently\n");
  nw::Program program(machine->machine());
  nw::take_settings(program, settings, settings_file);
  // Songs with changes not saved are copied to the recovery folder as the user works.
  nw::HostRecoveryStore recovery({.folder = nw::default_recovery_folder(), .pid = 0, .own_thread = true, .write = {}});
  program.recovery = &recovery;
  return nw::run_tracker(program, argv0, song_file);
}

}  // namespace

int main(int argc, char** argv) {
  nw::SdlOptions checked;
  std::vector<std::string> window_words, arguments;
  for (int i = 1; i < argc; ++i)
    (nw::parse_sdl_option(argv[i], checked) ? window_words : arguments).emplace_back(argv[i]);
  const nw::CommandLine command = nw::parse_command_line(arguments);
  switch (command.kind) {
    case nw::CommandKind::tracker: return run_window_tracker(window_words, argc > 0 ? argv[0] : "", command.input);
    case nw::CommandKind::demo: return play_demo();
    case nw::CommandKind::version: std::printf("%s %s\n", nw::program_name, nw::program_version); return 0;
    case nw::CommandKind::help: std::printf("%s%s", nw::usage_text().c_str(), nw::sdl_options_help); return 0;
    case nw::CommandKind::invalid:
      std::fprintf(stderr, "notewright: %s (see notewright --help)\n", command.error.c_str());
      return 1;
    default: return nw::run_batch_command(command);
  }
}
