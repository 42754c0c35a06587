#pragma once
#include <cstdint>

namespace nw {

// What the timer interrupt runs: the sequencer's tick.
class TickRoutine {
 public:
  virtual ~TickRoutine() = default;
  virtual void tick() = 0;
};

// Which OPL2 chip a write goes to. A single-chip card is `both`: the two chips of the stand-in
// then hold the same registers and the song is heard in mono. Stereo songs (SB Pro) address the
// left and right chip apart.
enum class OplChip : uint8_t { both = 0, left = 1, right = 2 };

// Where the sound goes on the desktop: nothing the PC knew, all of it the user's choice. Sound off
// still keeps time (the player and the play screens run as before, silently).
struct SoundOutput {
  bool on = true;
  // 128, 256 or 512: shorter answers sooner, longer survives a busy machine. The device starts
  // there and takes a longer one by itself where the machine does not keep up.
  int buffer_frames = 128;
  bool operator==(const SoundOutput&) const = default;
};

// The PC's system timer, speaker and OPL2 ports. The numbers (ports, registers, values, orders)
// are the contract: whatever stands in for the hardware gives them the meaning they had.
class SoundPorts {
 public:
  virtual ~SoundPorts() = default;

  // "Hold interrupts": nothing of the tick runs until release. Nests.
  virtual void hold_interrupts() = 0;
  virtual void release_interrupts() = 0;
  // Timer interrupt vector 8.
  virtual void install_tick_routine(TickRoutine* routine) = 0;
  virtual void restore_timer_routine() = 0;
  // PIT channel 0 reload (0 = 65536, the standard 18.2 Hz).
  virtual void set_timer_rate(uint16_t divisor) = 0;
  virtual void acknowledge_tick() = 0;
  // PIT channel 2 and the speaker gate on port 0x61.
  virtual void speaker_tone_mode() = 0;
  virtual void speaker_divisor(uint16_t divisor) = 0;
  virtual void speaker_on() = 0;
  virtual void speaker_off() = 0;
  // Address then data, never interleaved with another write.
  virtual void opl_write(uint8_t reg, uint8_t value, OplChip chip = OplChip::both) = 0;
  // Whether the left and right chips are heard apart (a stereo song) or the left alone on both sides.
  virtual void set_opl_stereo(bool stereo) = 0;
  // The desktop's sound device: on or off, and its buffer. Call it with interrupts released.
  virtual void set_sound_output(const SoundOutput& output) { (void)output; }
  virtual SoundOutput sound_output() const { return {}; }
};

// Holds interrupts for a scope.
class InterruptsHeld {
 public:
  explicit InterruptsHeld(SoundPorts& ports) : ports_(ports) { ports_.hold_interrupts(); }
  ~InterruptsHeld() { ports_.release_interrupts(); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  SoundPorts& ports_;
};

}  // namespace nw
