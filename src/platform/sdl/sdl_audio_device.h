#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/sdl/audio_buffer_choice.h"
#include "platform/sound_ports.h"

namespace nw {

// The sound card of the real program: the host's audio device, opened once at start-up and
// closed when this object goes. Its callback asks the engine for the next buffer, so the engine's
// tick routine (the sequencer) runs on the audio thread, sample-accurately.
//
// The buffer starts at the length the user chose (128 frames by default, 2.7 ms at 48 kHz, so
// that a note preview written by the main thread is heard within about 5 ms). Where the machine does not fill such buffers in time,
// the underruns are counted and the device is reopened with a longer buffer, by a thread of its
// own (see AudioBufferChoice); the engine goes on where it was, so a playing song only pauses for
// the moment of the reopening. The engine must be made at `sample_rate_hz`; SDL converts if the
// hardware runs at another rate.
//
// With the sound off, or when no audio device can be opened, the program still needs its timer: the tick routine is what
// plays a song and moves the play screens. A silent clock thread then renders the engine at the
// same pace into nowhere, and `error()` says why there is no sound.
//
// An idle tracker should cost nothing: once the engine has been quiet for `rest_after_ms` (no
// sound, no timer routine, no port operation, no input: AudioEngine::quiet_frames), the device is
// closed, or the silent clock stops, and no thread wakes any more. The engine keeps every state;
// the next port operation or input (the key that is about to play a note, the mouse on its way to
// a button) opens the device again and the engine goes on where it stopped. That first sound waits
// for the opening; the pause before it has no sound to lose. The disk driver never rests: it is a
// recording, which keeps its silences and would start its file over on opening.
//
// SDL_AUDIODRIVER=dummy and SDL_AUDIODRIVER=disk (with SDL_DISKAUDIOFILE) work as well.
//
// Destroy it (and so close the device) with interrupts released: closing waits for the callback,
// and the callback waits for the engine's lock.
class SdlAudioDevice {
 public:
  static constexpr uint32_t sample_rate_hz = 48000;
  static constexpr uint16_t silent_clock_frames = 256;
  static constexpr uint32_t default_rest_after_ms = 5000;

  // With output.on false no device is opened and the silent clock keeps time.
  explicit SdlAudioDevice(AudioEngine& engine, const SoundOutput& output = {},
                          uint32_t rest_after_ms = default_rest_after_ms);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Whether sound reaches a device; when not, `error()` tells why and a silent clock runs.
  bool has_sound() const { return sounding_; }
  // Closed (or the silent clock stopped) while the engine is quiet; see above.
  bool resting() const { return resting_; }
  const std::string& error() const { return error_; }
  // The name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...), or "".
  const std::string& driver() const { return driver_; }
  // The frames of each pull: the device's buffer now, or the silent clock's; and the underruns
  // counted since the device opened.
  uint16_t buffer_frames() const { return has_sound() ? buffer_frames_.load() : silent_clock_frames; }
  uint64_t underruns() const { return underruns_; }

 private:
  static void fill(void* self, uint8_t* stream, int bytes);
  uint32_t open_device(uint16_t frames);
  bool reopen(uint16_t frames);
  bool quiet_long_enough() const { return engine_.quiet_frames() >= rest_frames_; }
  void wake_if_resting();
  void run_silent_clock();
  void run_reopener();

  AudioEngine& engine_;
  std::atomic<uint32_t> device_{0};  // SDL_AudioDeviceID; 0 when none is open
  std::atomic<bool> sounding_{false};  // a device was opened and not lost since
  std::atomic<bool> resting_{false};
  uint64_t rest_frames_;
  bool can_rest_ = true;
  bool subsystem_ = false;
  std::string error_;
  std::string driver_;
  bool watch_underruns_ = true;
  AudioBufferChoice choice_;  // the callback's, and the reopener's while closed
  std::atomic<uint16_t> buffer_frames_{AudioBufferChoice::sizes_frames[0]};
  std::atomic<uint64_t> underruns_{0};
  std::thread clock_;
  // What the reopener (or the resting silent clock) is asked to do; under control_mutex_.
  std::mutex control_mutex_;
  std::condition_variable control_changed_;
  bool grow_wanted_ = false;
  bool rest_wanted_ = false;
  bool wake_wanted_ = false;
  bool stopping_ = false;
  std::thread reopener_;
};

}  // namespace nw
