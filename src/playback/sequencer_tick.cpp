// The timer tick: on the first tick of a row the row step reads the cells, on every tick the tick
// step moves the pitch effects on and writes the device.
#include <array>
#include <atomic>

#include "playback/note_tables.h"
#include "playback/sequencer_steps.h"
#include "playback/sound_ops.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// From the order list to record 1: the player is handed the order list, not the header start.
constexpr uint16_t instrument_voice_offset = instrument_record_offset(1) - order_list_offset;
static_assert(instrument_voice_offset == 0x114);

CellBytes read_cell(const Buffer& store, uint16_t offset) {
  return CellBytes{store.at(offset), store.at(static_cast<uint16_t>(offset + 1)),
                   store.at(static_cast<uint16_t>(offset + 2)), store.at(static_cast<uint16_t>(offset + 3))};
}

// The fm_voice of instrument k, found from the order list as the player was handed it.
void load_instrument(Sequencer& seq, const SlotRoute& route, uint8_t instrument) {
  const Buffer& header = *seq.song_header;
  const uint16_t record =
      static_cast<uint16_t>(seq.player.order_base + instrument_voice_offset + instrument_record_size * (instrument - 1));
  if (header.at(record) != fm_voice_type) return;  // any other type leaves the voice in place
  std::array<uint8_t, fm_voice_size> voice;
  for (int i = 0; i < fm_voice_size; ++i) voice[i] = header.at(static_cast<uint16_t>(record + i));
  load_voice(*seq.ports, route.channel, voice.data(), route.chip);
}

void play_cell(Sequencer& seq, int slot, const CellBytes& cell) {
  ChannelState& c = seq.slots[slot];
  const bool fm = seq.kind == PlayerKind::fm;
  // A muted track's notes change the slot as any note does, so its slides and arpeggios run on
  // unheard; only the sound and the bar's flash are left out.
  const bool muted = slot_muted(seq, slot);
  if (cell.note != 0) {
    if (!muted) std::atomic_ref<uint8_t>(c.trigger).store(trigger_set, std::memory_order_relaxed);
    c.arpeggio = 0;
    c.slide = 0;
    c.retrigger_period = 0;  // the count runs on
    const SequencerTable& table = fm ? sequencer_fm_table : sequencer_speaker_table;
    c.base_value = c.current_value = table[cell.note - 1];
    if (fm) {
      // Keyed off now and on again by this tick's step, so every note is struck anew.
      c.key_flags = fm_note_flags;
      key_off(*seq.ports, seq.routes[slot].channel, seq.routes[slot].chip);
    } else if (!muted) {
      // The divisor itself goes out with this tick's step.
      seq.ports->speaker_tone_mode();
      seq.ports->speaker_on();
    }
  }
  // Loaded before the effect runs, so a 5 command in the same cell sets the loaded voice's level.
  if (fm && cell.instrument != 0) load_instrument(seq, seq.routes[slot], cell.instrument);
  apply_effect(seq, slot, cell.effect & 0x0F, cell.parameter);
}

void next_row(Sequencer& seq) {
  PlayerState& p = seq.player;
  PlayProgress& progress = seq.progress;
  if (++p.row < rows_per_pattern) return;
  p.row = 0;
  ++p.play_position;
  bool wrapped = false;
  if (p.play_position > p.last_position) {
    p.play_position = p.play_restart;
    wrapped = true;
  }
  if (wrapped || p.play_position <= progress.pattern_position) progress.loop_pending = true;
  progress.pattern_position = p.play_position;
  p.row_cursor = pattern_start(p, *seq.song_header);
}

// out = current + arpeggio, then the arpeggio flips, the slide moves on and the retrigger counter
// counts; a period of 0 still matches the counter each time it wraps to 0.
uint16_t step_slot(ChannelState& c) {
  const uint16_t out = static_cast<uint16_t>(c.current_value + c.arpeggio);
  c.arpeggio = static_cast<int16_t>(-c.arpeggio);
  c.current_value = static_cast<uint16_t>(c.current_value + c.slide);
  if (++c.retrigger_count == c.retrigger_period) {
    c.retrigger_count = 0;
    c.current_value = c.base_value;
  }
  return out;
}

}  // namespace

uint16_t pattern_start(const PlayerState& p, const Buffer& song_header) {
  const uint8_t pattern = song_header.at(static_cast<uint16_t>(p.order_base + p.play_position));
  const uint8_t page = static_cast<uint8_t>(pattern * p.channels);  // 256-byte pages, wrapping
  return static_cast<uint16_t>(p.pattern_base + page * 256);
}

void row_step(Sequencer& seq) {
  PlayerState& p = seq.player;
  PlayProgress& progress = seq.progress;
  if (progress.loop_pending) {
    progress.loop_pending = false;
    if (progress.loops++ == 0) {
      progress.first_loop_tick = progress.ticks;
      progress.first_loop_position = p.play_position;
    }
    progress.last_loop_tick = progress.ticks;
  }
  if (progress.position_first_tick[p.play_position] == PlayProgress::never_played)
    progress.position_first_tick[p.play_position] = static_cast<uint32_t>(progress.ticks);
  // Taken before the cells, whose C and F commands move play_position on.
  progress.row_read = true;
  progress.read_position = p.play_position;
  progress.read_row = p.row;
  const Buffer& store = *seq.pattern_store;
  if (seq.kind == PlayerKind::speaker) {
    if (seq.active_slots > 0) play_cell(seq, 0, read_cell(store, p.row_cursor));
  } else {
    // The first cell of a row goes to the highest slot, the last to slot 0; a later cell wins
    // where two set the same thing.
    const int count = seq.active_slots;
    for (int k = 0; k < count; ++k)
      play_cell(seq, count - 1 - k, read_cell(store, static_cast<uint16_t>(p.row_cursor + 4 * k)));
  }
  // The full width of the row, so rows stay aligned whatever the player read of them.
  p.row_cursor = static_cast<uint16_t>(p.row_cursor + 4 * p.channels);
  next_row(seq);
}

void tick_step(Sequencer& seq) {
  PlayerState& p = seq.player;
  ++p.tick;
  if (static_cast<int8_t>(p.tick) >= static_cast<int8_t>(p.ticks_per_row)) p.tick = 0;

  if (seq.kind == PlayerKind::speaker) {
    // The speaker is written every tick, changed or not.
    if (seq.active_slots > 0) seq.ports->speaker_divisor(step_slot(seq.slots[0]));
    return;
  }
  for (int s = seq.active_slots - 1; s >= 0; --s) {
    ChannelState& c = seq.slots[s];
    // A muted slot's writes go out as for any other slot, only never with the key-on bit.
    if (slot_muted(seq, s)) c.key_flags &= 0x00FF;
    const uint16_t out = static_cast<uint16_t>(step_slot(c) & fm_word_mask);
    // Each register write costs two waits on the real chip: only a channel whose value can have
    // changed is written. A slide alone reaches the chip with the next write that is made.
    if ((c.key_flags & 0xFF) != 0 || c.arpeggio != 0 || c.retrigger_period != 0) {
      set_frequency(*seq.ports, seq.routes[s].channel, out, static_cast<uint8_t>(c.key_flags >> 8),
                    seq.routes[s].chip);
      c.key_flags &= 0xFF00;
    }
  }
}

void Sequencer::tick() {
  if (ports == nullptr) return;
  // The interrupt runs with every other interrupt held off until it has acknowledged itself.
  InterruptsHeld held(*ports);
  if (kind != PlayerKind::none) {
    if (player.tick == 0) row_step(*this);
    tick_step(*this);
  }
  ++progress.ticks;
  ports->acknowledge_tick();
}

}  // namespace nw
