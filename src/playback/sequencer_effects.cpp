// The sixteen effect commands of a cell. They act on the raw device value: a larger speaker divisor
// is a lower pitch but a larger FM word a higher one, so 1 and 4 go up on the speaker and down on
// the FM chip, 2 and 3 the other way.
#include "playback/sequencer_steps.h"
#include "playback/sound_ops.h"

namespace nw {
namespace {

enum Command : uint8_t {
  arpeggio_or_nop = 0x0,
  slide_by = 0x1,      // slide = -x
  slide_back = 0x2,    // slide = +x
  step_by = 0x3,       // current += x
  step_back = 0x4,     // current -= x
  set_volume_cmd = 0x5,
  retrigger = 0xA,
  set_speed = 0xB,
  goto_position = 0xC,
  stop_command = 0xF,
};

// Ends the pattern after this row: the row step turns 63 into 64 and reads the pattern at
// play_position + 1 next.
void end_pattern_after_row(PlayerState& p) { p.row = 63; }

}  // namespace

void apply_effect(Sequencer& seq, int slot, uint8_t command, uint8_t x) {
  PlayerState& p = seq.player;
  ChannelState& c = seq.slots[slot];
  const bool fm = seq.kind == PlayerKind::fm;
  switch (command) {
    case arpeggio_or_nop:
      if (x != 0) c.arpeggio = x;  // 000 leaves a running arpeggio alone
      break;
    case slide_by:
      c.slide = static_cast<int16_t>(-x);
      break;
    case slide_back:
      c.slide = x;
      break;
    case step_by:
    case step_back:
      c.current_value = static_cast<uint16_t>(command == step_by ? c.current_value + x : c.current_value - x);
      if (fm) c.key_flags = static_cast<uint16_t>((c.key_flags & 0xFF00) | 1);
      break;
    case set_volume_cmd:
      if (fm) set_volume(*seq.ports, seq.routes[slot].channel, x, seq.routes[slot].chip);
      break;
    case retrigger:
      c.retrigger_period = x;
      c.retrigger_count = 0;
      break;
    case set_speed:
      p.ticks_per_row = x;
      break;
    case goto_position:
      p.play_position = static_cast<uint8_t>(x - 1);
      end_pattern_after_row(p);
      break;
    case stop_command:
      if (x == 0) {
        p.play_position = static_cast<uint8_t>(p.play_restart - 1);
        end_pattern_after_row(p);
      } else if (x == 1) {
        end_pattern_after_row(p);
      } else if (x == 2) {
        if (fm) {
          // Later frequency writes carry no key-on bit until the next note.
          c.key_flags &= 0x00FF;
          key_off(*seq.ports, seq.routes[slot].channel, seq.routes[slot].chip);
        } else {
          seq.ports->speaker_off();  // the next note switches it on again
        }
      }
      break;
    default:  // 6..9, D and E do nothing
      break;
  }
}

}  // namespace nw
