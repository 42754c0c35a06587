#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/audio/audio_engine.h"

namespace nw {

// The sound card of the real program: the host's audio device, opened once at start-up and
// closed when this object goes. Its callback asks the engine for the next buffer, so the engine's
// tick routine (the sequencer) runs on the audio thread, sample-accurately.
//
// The buffer is kept short (256 frames, 5.3 ms at 48 kHz unless the user chose 128 or 512) so that
// a note preview written by the main thread is heard within about 10 ms. The engine must be made at `sample_rate_hz`; SDL
// converts if the hardware runs at another rate.
//
// With the sound off, or when no audio device can be opened, the program still needs its timer: the tick routine is what
// plays a song and moves the play screens. A silent clock thread then renders the engine at the
// same pace into nowhere, and `error()` says why there is no sound.
//
// SDL_AUDIODRIVER=dummy and SDL_AUDIODRIVER=disk (with SDL_DISKAUDIOFILE) work as well.
//
// Destroy it (and so close the device) with interrupts released: closing waits for the callback,
// and the callback waits for the engine's lock.
class SdlAudioDevice {
 public:
  static constexpr uint32_t sample_rate_hz = 48000;
  static constexpr uint16_t default_buffer_frames = 256;

  // With output.on false no device is opened and the silent clock keeps time.
  explicit SdlAudioDevice(AudioEngine& engine, const SoundOutput& output = {});
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Whether sound reaches a device; when not, `error()` tells why and a silent clock runs.
  bool has_sound() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  // The name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...), or "".
  const std::string& driver() const { return driver_; }

 private:
  static void fill(void* self, uint8_t* stream, int bytes);
  void run_silent_clock();

  AudioEngine& engine_;
  uint16_t buffer_frames_ = default_buffer_frames;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when none is open
  bool subsystem_ = false;
  std::string error_;
  std::string driver_;
  std::atomic<bool> stop_clock_{false};
  std::thread clock_;
};

}  // namespace nw
