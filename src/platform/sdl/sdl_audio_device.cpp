#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace nw {

SdlAudioDevice::SdlAudioDevice(AudioEngine& engine, const SoundOutput& output)
    : engine_(engine), choice_(sample_rate_hz, static_cast<uint16_t>(output.buffer_frames)) {
  if (!output.on) {
    error_ = "sound is off";
  } else if (engine_.sample_rate() != sample_rate_hz) {
    error_ = "the audio engine runs at another rate than the device";
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
  } else {
    subsystem_ = true;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    // SDL's dummy and disk drivers sleep between buffers instead of playing them: a late buffer
    // breaks no sound there, so they keep the short buffer however busy the machine is.
    watch_underruns_ = driver_ != "dummy" && driver_ != "disk";
    device_ = open_device(choice_.buffer_frames());
    if (device_ == 0) error_ = SDL_GetError();
  }
  if (device_ != 0) {
    reopener_ = std::thread([this] { run_reopener(); });
    return;
  }
  clock_ = std::thread([this] { run_silent_clock(); });
}

SdlAudioDevice::~SdlAudioDevice() {
  if (reopener_.joinable()) {
    {
      std::lock_guard guard(reopen_mutex_);
      stop_reopener_ = true;
    }
    reopen_asked_.notify_one();
    reopener_.join();
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  if (clock_.joinable()) {
    stop_clock_ = true;
    clock_.join();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t SdlAudioDevice::open_device(uint16_t frames) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(sample_rate_hz);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = frames;
  want.callback = &SdlAudioDevice::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts rate, format and buffer size for us, so the engine always
  // renders exactly what it was made for.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id != 0) {
    buffer_frames_ = frames;
    SDL_PauseAudioDevice(id, 0);
  }
  return id;
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (device->watch_underruns_ &&
      device->choice_.buffer_requested(static_cast<uint64_t>(std::chrono::nanoseconds(now).count()))) {
    {
      std::lock_guard guard(device->reopen_mutex_);
      device->reopen_wanted_ = true;
    }
    device->reopen_asked_.notify_one();
  }
  device->underruns_ = device->choice_.underruns();
  device->engine_.render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

// Reopens the device with the longer buffer the callback asked for. Closing waits for the
// callback, which may wait for the engine's lock: that is why this is not done on the audio
// thread, nor on the main thread, which may hold the lock.
void SdlAudioDevice::run_reopener() {
  std::unique_lock lock(reopen_mutex_);
  for (;;) {
    reopen_asked_.wait(lock, [this] { return reopen_wanted_ || stop_reopener_; });
    if (stop_reopener_) return;
    reopen_wanted_ = false;
    lock.unlock();
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    choice_.device_reopened();
    const uint16_t frames = choice_.buffer_frames();
    device_ = open_device(frames);
    if (device_ == 0) {
      // The timer must go on: the song keeps playing, silently. (error() belongs to the main
      // thread, which read it at start-up, so the reason goes to the log.)
      SDL_Log("notewright: the sound device could not be reopened (%s); no sound from now on", SDL_GetError());
      clock_ = std::thread([this] { run_silent_clock(); });
      return;
    }
    SDL_Log("notewright: %llu sound underruns; the audio buffer is now %u frames",
            static_cast<unsigned long long>(choice_.underruns()), static_cast<unsigned>(frames));
    lock.lock();
  }
}

void SdlAudioDevice::run_silent_clock() {
  using clock = std::chrono::steady_clock;
  std::vector<int16_t> discard(size_t{silent_clock_frames} * 2);
  const auto start = clock::now();
  uint64_t frames = 0;
  while (!stop_clock_) {
    engine_.render(discard.data(), silent_clock_frames);
    frames += silent_clock_frames;
    // Pace by the total rendered so far, so the clock does not drift with sleep overshoot.
    const auto due = start + std::chrono::microseconds(frames * 1000000 / sample_rate_hz);
    std::this_thread::sleep_until(due);
  }
}

}  // namespace nw
