#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <chrono>
#include <utility>
#include <vector>

namespace nw {

SdlAudioDevice::SdlAudioDevice(AudioEngine& engine, const SoundOutput& output, uint32_t rest_after_ms)
    : engine_(engine),
      rest_frames_(uint64_t{rest_after_ms} * sample_rate_hz / 1000),
      choice_(sample_rate_hz, static_cast<uint16_t>(output.buffer_frames)) {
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
    can_rest_ = driver_ != "disk";
    device_ = open_device(choice_.buffer_frames());
    sounding_ = device_ != 0;
    if (device_ == 0) error_ = SDL_GetError();
  }
  engine_.set_activity_hook([this] { wake_if_resting(); });
  if (sounding_) {
    reopener_ = std::thread([this] { run_reopener(); });
    return;
  }
  clock_ = std::thread([this] { run_silent_clock(); });
}

SdlAudioDevice::~SdlAudioDevice() {
  engine_.set_activity_hook({});
  {
    std::lock_guard guard(control_mutex_);
    stopping_ = true;
  }
  control_changed_.notify_all();
  if (reopener_.joinable()) reopener_.join();
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  if (clock_.joinable()) clock_.join();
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

// Runs on the thread of a port operation or of input, with the engine's lock held: only asks.
void SdlAudioDevice::wake_if_resting() {
  if (!resting_) return;
  {
    std::lock_guard guard(control_mutex_);
    wake_wanted_ = true;
  }
  control_changed_.notify_all();
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const bool grow = device->watch_underruns_ && device->choice_.buffer_requested(
                                                    static_cast<uint64_t>(std::chrono::nanoseconds(now).count()));
  device->underruns_ = device->choice_.underruns();
  device->engine_.render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
  const bool rest = device->can_rest_ && device->quiet_long_enough();
  if (grow || rest) {
    {
      std::lock_guard guard(device->control_mutex_);
      device->grow_wanted_ = device->grow_wanted_ || grow;
      device->rest_wanted_ = device->rest_wanted_ || rest;
    }
    device->control_changed_.notify_all();
  }
}

// Closes the device and opens it again with `frames`; without a device the timer must go on (the
// song keeps playing, silently), so the silent clock takes over. error() belongs to the main
// thread, which read it at start-up, so the reason goes to the log.
bool SdlAudioDevice::reopen(uint16_t frames) {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  choice_.device_reopened();
  device_ = open_device(frames);
  if (device_ != 0) return true;
  SDL_Log("notewright: the sound device could not be reopened (%s); no sound from now on", SDL_GetError());
  sounding_ = false;
  resting_ = false;
  clock_ = std::thread([this] { run_silent_clock(); });
  return false;
}

// Closing waits for the callback, which may wait for the engine's lock: that is why the device
// is closed and opened here, not on the audio thread, nor on the main thread, which may hold the
// lock.
void SdlAudioDevice::run_reopener() {
  std::unique_lock lock(control_mutex_);
  for (;;) {
    control_changed_.wait(lock, [this] { return grow_wanted_ || rest_wanted_ || wake_wanted_ || stopping_; });
    if (stopping_) return;
    const bool grow = std::exchange(grow_wanted_, false) && !resting_;
    const bool rest = std::exchange(rest_wanted_, false) && !resting_;
    const bool wake = std::exchange(wake_wanted_, false) && resting_;
    lock.unlock();
    if (wake) {
      if (!reopen(choice_.buffer_frames())) return;
      resting_ = false;
      lock.lock();
      rest_wanted_ = false;  // asked by the last buffers before the rest
      continue;
    }
    if (rest) {
      // Resting first, then closed, then quiet still: a port operation that came before it could
      // see the rest has started the quiet count again, and one after it asks for the wake.
      resting_ = true;
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      if (!quiet_long_enough()) wake_if_resting();
    } else if (grow) {
      const uint16_t frames = choice_.buffer_frames();
      if (!reopen(frames)) return;
      SDL_Log("notewright: %llu sound underruns; the audio buffer is now %u frames",
              static_cast<unsigned long long>(choice_.underruns()), static_cast<unsigned>(frames));
    }
    lock.lock();
  }
}

void SdlAudioDevice::run_silent_clock() {
  using clock = std::chrono::steady_clock;
  std::vector<int16_t> discard(size_t{silent_clock_frames} * 2);
  auto start = clock::now();
  uint64_t frames = 0;
  std::unique_lock lock(control_mutex_);
  while (!stopping_) {
    lock.unlock();
    engine_.render(discard.data(), silent_clock_frames);
    frames += silent_clock_frames;
    if (quiet_long_enough()) {
      // Resting first, then quiet still: a port operation before it has started the quiet count
      // again, and one after it asks for the wake. (The engine's lock is never taken with ours
      // held: a port operation takes them the other way round.)
      resting_ = true;
      const bool still_quiet = quiet_long_enough();
      lock.lock();
      if (still_quiet) control_changed_.wait(lock, [this] { return wake_wanted_ || stopping_; });
      wake_wanted_ = false;
      resting_ = false;
      lock.unlock();
      start = clock::now();
      frames = 0;
    } else {
      // Pace by the total rendered so far, so the clock does not drift with sleep overshoot.
      std::this_thread::sleep_until(start + std::chrono::microseconds(frames * 1000000 / sample_rate_hz));
    }
    lock.lock();
  }
}

}  // namespace nw
