#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound_ports.h"

namespace nw {

inline constexpr uint32_t pit_clock_hz = 1193182;

// One port operation as the recording tap saw it: when (the output sample it lands before, and
// the number of ticks run so far), what, and its operands.
enum class PortOp : uint8_t {
  opl_write,
  speaker_tone_mode,
  speaker_divisor,
  speaker_on,
  speaker_off,
  set_timer_rate,
  install_tick_routine,
  restore_timer_routine,
  acknowledge_tick,
};

struct PortEvent {
  uint64_t sample = 0;  // index of the first output frame rendered after the operation
  uint64_t tick = 0;    // the tick it was written in, or ticks run so far outside one; counted from 0
                        // at the last install_tick_routine
  PortOp op = PortOp::opl_write;
  uint16_t reg = 0;     // OPL register, or the divisor
  uint8_t value = 0;
  OplChip chip = OplChip::both;
  bool in_tick = false;  // written from inside the tick routine
};

class OplPair;
class SpeakerSynth;

// The sound hardware stand-in: two OPL2 chips (left and right; one chip heard on both sides
// unless a stereo song asks for both), the PC speaker (PIT channel 2 gated by port 0x61) and PIT
// channel 0 as the tick source.
//
// Ticks are counted in the render loop, sample-accurately, with no timer thread. PIT time is kept
// in integer units of 1 / (1193182 x sample_rate) s, so both clocks stay exact for any length of
// play. The tick routine runs first before the next output sample after it is installed (tick 0);
// tick n then runs just before output sample
//     s0 + round(n x divisor x sample_rate / 1193182), rounding halves up,
// where s0 is the sample of tick 0 and divisor 0 counts as 65536. A new divisor takes effect when
// the counter next runs out: the tick already counting keeps its time and the periods after it
// are the new length. Restoring the timer routine stops the ticks at once.
//
// "Hold interrupts" is the engine's lock: the render loop holds it while it runs a tick or renders
// a chunk (at most 64 frames); the main thread holds it for a preview write, to start or stop a
// player, or to read what the tick shares. Port writes land before the next rendered sample.
class AudioEngine final : public SoundPorts {
 public:
  explicit AudioEngine(uint32_t sample_rate = 48000);
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // SoundPorts
  void hold_interrupts() override;
  void release_interrupts() override;
  void install_tick_routine(TickRoutine* routine) override;
  void restore_timer_routine() override;
  void set_timer_rate(uint16_t divisor) override;
  void acknowledge_tick() override;
  void speaker_tone_mode() override;
  void speaker_divisor(uint16_t divisor) override;
  void speaker_on() override;
  void speaker_off() override;
  void opl_write(uint8_t reg, uint8_t value, OplChip chip = OplChip::both) override;
  void set_opl_stereo(bool stereo) override;
  void set_sound_output(const SoundOutput& output) override;
  SoundOutput sound_output() const override;
  // What carries a new sound output to the device behind the engine (the SDL machine reopens its
  // audio device); called on the caller's thread, with the engine's lock not held.
  void on_sound_output(std::function<void(const SoundOutput&)> follow) { follow_output_ = std::move(follow); }

  // Renders `frames` interleaved stereo frames (left, right), running the installed tick routine
  // at its exact sample positions. Called from the audio device callback or offline.
  void render(int16_t* out, size_t frames);

  uint32_t sample_rate() const { return sample_rate_; }
  // Safe to read from any thread (they take the lock).
  uint64_t samples_rendered() const;
  uint64_t ticks_run() const;  // since the engine was made
  uint64_t ticks_since_install() const;

  // Frames rendered in a row with no sound to make and nothing to time: no tick routine
  // installed, both chips at rest (see opl_at_rest.h) and the speaker silent, with no port
  // operation and no input in between. A device behind the engine may stop pulling once this has
  // lasted a while; the engine keeps every state, so it goes on as before when pulled again.
  uint64_t quiet_frames() const;
  // Input reached the program: a note may follow at once. Starts the quiet count again and runs
  // the activity hook, as a port operation does, without changing any sound.
  void note_input();
  // Run after every port operation and note_input(), on the caller's thread with the engine's
  // lock held, so a device that stopped pulling can start again; it must not block.
  void set_activity_hook(std::function<void()> hook);

  // The recording tap: every port operation with its sample time, for tests and the VGM writer.
  void set_recording(bool on);
  std::vector<PortEvent> take_recording();

 private:
  void port_operation(PortOp op, uint16_t reg, uint8_t value, OplChip chip);
  void stirred();
  void run_due_ticks();

  const uint32_t sample_rate_;
  mutable std::recursive_mutex lock_;
  std::unique_ptr<OplPair> opl_;
  std::unique_ptr<SpeakerSynth> speaker_;
  TickRoutine* tick_routine_ = nullptr;
  uint16_t timer_divisor_ = 0;
  // PIT time in units of 1 / (1193182 x sample_rate) s: a sample is 1193182 units, a PIT count
  // sample_rate units, so both clocks stay exact integers for any length of play.
  uint64_t next_tick_time_ = 0;
  uint64_t samples_rendered_ = 0;
  uint64_t ticks_run_ = 0;
  uint64_t ticks_since_install_ = 0;
  uint64_t quiet_frames_ = 0;
  std::function<void()> activity_hook_;
  uint8_t port_61_ = 0;  // the speaker bits as last written
  bool stereo_ = false;
  bool in_tick_ = false;
  bool recording_ = false;
  std::vector<PortEvent> recorded_;
  SoundOutput output_;
  std::function<void(const SoundOutput&)> follow_output_;
};

}  // namespace nw
