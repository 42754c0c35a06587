#pragma once
#include <array>
#include <cstdint>

#include "platform/sound_ports.h"

namespace nw {

// A few bars played at start-up while there is no main screen yet, and on `--demo`: an FM melody
// over chords and a bass, with a speaker line above them. It drives the sound hardware exactly as
// the players do: voices loaded before the timer starts, every note struck by a key-off and a
// frequency write with the key-on bit on the first tick of its row, the speaker's divisor written
// on every tick, and the timer given back and every channel silenced at the end.
class DemoTune final : public TickRoutine {
 public:
  static constexpr uint16_t timer_divisor = 0x428F;  // about 70 ticks a second
  static constexpr int ticks_per_row = 16;           // eighth notes at about 131 beats a minute

  explicit DemoTune(SoundPorts& ports) : ports_(ports) {}

  // Prepares the chip, loads the voices and starts the timer on this routine.
  void start();
  // Gives the timer back, silences the FM channels and switches the speaker off.
  void stop();
  // True once the last row has been played out (read with interrupts held).
  bool finished() const { return finished_; }
  // Rows in the piece, and how long it plays before `finished`.
  static int rows();

  void tick() override;

 private:
  void play_row(int row);

  SoundPorts& ports_;
  int row_ = 0;
  int tick_in_row_ = 0;
  uint16_t speaker_value_ = 0;
  bool finished_ = false;
};

}  // namespace nw
