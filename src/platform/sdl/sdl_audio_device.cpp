#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace nw {

SdlAudioDevice::SdlAudioDevice(AudioEngine& engine, const SoundOutput& output)
    : engine_(engine), buffer_frames_(static_cast<uint16_t>(output.buffer_frames > 0 ? output.buffer_frames
                                                                                    : default_buffer_frames)) {
  if (!output.on) {
    error_ = "sound is off";
  } else if (engine_.sample_rate() != sample_rate_hz) {
    error_ = "the audio engine runs at another rate than the device";
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
  } else {
    subsystem_ = true;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(sample_rate_hz);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = buffer_frames_;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts rate, format and buffer size for us, so the engine always
    // renders exactly what it was made for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) error_ = SDL_GetError();
  }
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  clock_ = std::thread([this] { run_silent_clock(); });
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  if (clock_.joinable()) {
    stop_clock_ = true;
    clock_.join();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->engine_.render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

void SdlAudioDevice::run_silent_clock() {
  using clock = std::chrono::steady_clock;
  std::vector<int16_t> discard(size_t{buffer_frames_} * 2);
  const auto start = clock::now();
  uint64_t frames = 0;
  while (!stop_clock_) {
    engine_.render(discard.data(), buffer_frames_);
    frames += buffer_frames_;
    // Pace by the total rendered so far, so the clock does not drift with sleep overshoot.
    const auto due = start + std::chrono::microseconds(frames * 1000000 / sample_rate_hz);
    std::this_thread::sleep_until(due);
  }
}

}  // namespace nw
