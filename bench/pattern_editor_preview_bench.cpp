#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <random>
#include <thread>
#include <vector>

#include "editors/pattern_editor.h"
#include "platform/audio/audio_engine.h"
#include "platform/headless/headless_machine.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_machine.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The figures of a run. The buffer that holds the note's first sample is played after the one the
// device is playing when it gets it: key to sound is the time to the device plus one buffer.
void report_latency(benchmark::State& state, std::vector<double>& ms, uint64_t period, uint64_t underruns) {
  if (ms.empty()) return;
  // On a busy machine a few keys wait for the scheduler: the median and the 95th percentile say
  // more than the mean.
  std::sort(ms.begin(), ms.end());
  const double buffer_ms = 1000.0 * static_cast<double>(period) / nw::SdlAudioDevice::sample_rate_hz;
  state.counters["median_to_device_ms"] = ms[ms.size() / 2];
  state.counters["p95_to_device_ms"] = ms[ms.size() * 95 / 100];
  state.counters["device_buffer_ms"] = buffer_ms;
  state.counters["median_key_to_sound_ms"] = ms[ms.size() / 2] + buffer_ms;
  state.counters["underruns"] = static_cast<double>(underruns);
}

// Key to sound for the pattern editor's FM preview, through the audio path the tracker uses: the
// key is handed to the editor, its register writes land in the engine, and the time is taken when
// the audio device has been given the buffer that holds the note's first sample. The keys come at
// random moments so every phase of the device period is met. The device then plays that buffer
// after the one it is playing: median_key_to_sound_ms adds that buffer's period.
void BM_PreviewKeyToAudioDevice(benchmark::State& state) {
  nw::HeadlessMachine machine;  // screen and keyboard only; sound goes to the real device path
  nw::AudioEngine engine(nw::SdlAudioDevice::sample_rate_hz);
  nw::SdlAudioDevice device(engine);
  nw::Program program{nw::Machine{machine, machine, machine, engine, machine.files()}};
  program.session.device_choice = 1;
  program.session.voices = 4;
  nw::start_song(program.song, program.session, 2);
  program.session.current_octave = 4;
  program.session.current_instrument = 1;
  const uint8_t voice[13] = {2, 0x01, 0x10, 0xF0, 0x77, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};
  std::copy(std::begin(voice), std::end(voice), &program.song.song_header.at(nw::instrument_record_offset(1)));
  nw::PatternCursor cursor;
  engine.set_recording(true);

  const uint64_t period = device.buffer_frames();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause_us(0, 6000);
  std::vector<double> ms;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
    const auto pressed = clock_type::now();
    nw::apply_pattern_key(program, cursor, "Q");
    uint64_t first_sample = 0;
    for (const nw::PortEvent& e : engine.take_recording())
      if (e.op == nw::PortOp::opl_write && e.reg == 0xB0 && (e.value & 0x20) != 0) first_sample = e.sample;
    const uint64_t handed_over = (first_sample / period + 1) * period;
    while (engine.samples_rendered() < handed_over) std::this_thread::yield();
    const double seconds = std::chrono::duration<double>(clock_type::now() - pressed).count();
    ms.push_back(seconds * 1000);
    state.SetIterationTime(seconds);
  }
  report_latency(state, ms, period, device.underruns());
  state.SetLabel(device.has_sound() ? "audio driver " + device.driver() : "no audio device: silent clock");
}
BENCHMARK(BM_PreviewKeyToAudioDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

namespace {

// The same, from the key event itself: a "q" is put into the window's event queue from another
// thread while the tracker's editor waits in the key reader of the real window, as a key pressed
// on the desktop arrives. Measured to the audio device as above. Without a desktop the window
// opens on SDL's off-screen video driver.
void BM_PreviewKeyEventToAudioDevice(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<nw::SdlMachine> sdl;
  try {
    nw::SdlOptions options;
    options.screen.scale = 1;
    sdl = std::make_unique<nw::SdlMachine>(options);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  nw::AudioEngine& engine = sdl->engine();
  nw::Program program{sdl->machine()};
  program.session.device_choice = 1;
  program.session.voices = 4;
  nw::start_song(program.song, program.session, 2);
  program.session.current_octave = 4;
  engine.set_recording(true);

  constexpr int keys = 200;
  const uint64_t period = sdl->audio_buffer_frames();
  std::vector<double> ms;
  for (auto _ : state) {
    std::thread presser([&] {
      std::mt19937 random(11);
      std::uniform_int_distribution<int> pause_us(2000, 8000);
      const auto push_text = [](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        SDL_PushEvent(&event);
      };
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the editor is up
      engine.take_recording();
      for (int k = 0; k < keys; ++k) {
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        const auto pressed = clock_type::now();
        push_text("q");
        uint64_t first_sample = 0;
        bool struck = false;
        while (!struck) {
          for (const nw::PortEvent& e : engine.take_recording())
            if (e.op == nw::PortOp::opl_write && e.reg == 0xB0 && (e.value & 0x20) != 0) {
              first_sample = e.sample;
              struck = true;
            }
          if (!struck) std::this_thread::yield();
        }
        const uint64_t handed_over = (first_sample / period + 1) * period;
        while (engine.samples_rendered() < handed_over) std::this_thread::yield();
        ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - pressed).count());
      }
      SDL_Event escape{};
      escape.type = SDL_KEYDOWN;
      escape.key.keysym.sym = SDLK_ESCAPE;
      escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&escape);
    });
    nw::edit_pattern(program);
    presser.join();
  }
  report_latency(state, ms, period, sdl->audio_underruns());
  const std::string sound = sdl->sound_error();
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " video, " +
                 (sound.empty() ? "audio device" : "no audio device (silent clock)"));
}
BENCHMARK(BM_PreviewKeyEventToAudioDevice)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first note after the device has rested (closed while the tracker was quiet): the key-on is
// written, which opens the device again, and the time is taken when the device has been given the
// buffer that holds it. What this adds to the key's latency is the driver's opening time, which
// this machine's driver (SDL's dummy, without a sound card) shows only in part.
void BM_FirstNoteAfterTheDeviceRested(benchmark::State& state) {
  nw::AudioEngine engine(nw::SdlAudioDevice::sample_rate_hz);
  nw::SdlAudioDevice device(engine, {}, 20);
  const uint64_t period = device.buffer_frames();
  std::vector<double> ms;
  // Both operators attack and release within milliseconds, so the chip is soon at rest again.
  for (const auto& [reg, value] : {std::pair{0x20, 0x01}, {0x23, 0x01}, {0x60, 0xFF}, {0x63, 0xFF}, {0x80, 0x0F},
                                   {0x83, 0x0F}, {0xA0, 0x41}})
    engine.opl_write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
  for (auto _ : state) {
    while (!device.resting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto pressed = clock_type::now();
    const uint64_t first_sample = engine.samples_rendered();
    engine.opl_write(0xB0, 0x31);
    const uint64_t handed_over = (first_sample / period + 1) * period;
    while (engine.samples_rendered() < handed_over) std::this_thread::yield();
    const double seconds = std::chrono::duration<double>(clock_type::now() - pressed).count();
    ms.push_back(seconds * 1000);
    state.SetIterationTime(seconds);
    engine.opl_write(0xB0, 0x11);
  }
  report_latency(state, ms, period, device.underruns());
  state.SetLabel(device.has_sound() ? "audio driver " + device.driver() : "no audio device: silent clock");
}
BENCHMARK(BM_FirstNoteAfterTheDeviceRested)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
