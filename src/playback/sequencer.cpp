// Starting and stopping the players, and what the play screen reads while one runs.
#include "playback/sequencer.h"

#include <algorithm>
#include <atomic>

#include "playback/sequencer_steps.h"
#include "playback/sound_ops.h"

namespace nw {
namespace {

// The trigger exchange must not hide a lock of its own inside the tick.
static_assert(std::atomic_ref<uint8_t>::is_always_lock_free);

void reset_slot(ChannelState& slot, PlayerKind kind) {
  // slide and trigger survive: every note clears the slide, the screen clears the trigger.
  slot.base_value = slot_start_value;
  slot.current_value = slot_start_value;
  slot.arpeggio = 0;
  slot.retrigger_period = 0;
  slot.retrigger_count = 0;
  if (kind == PlayerKind::fm) slot.key_flags = fm_key_on_flags;
}

// What both players do before touching the hardware: take the arguments and rewind to row 0.
void prepare_play(Sequencer& seq, PlayerKind kind, SoundPorts& sound, const Buffer& pattern_store,
                  int pattern_base, const Buffer& song_header, int header_base, int start_position, int channels,
                  int last_position, int restart_position, uint16_t tick_divisor) {
  PlayerState& p = seq.player;
  p.pattern_base = static_cast<uint16_t>(pattern_base);
  p.order_base = static_cast<uint16_t>(header_base + 20);
  p.play_position = static_cast<uint8_t>(start_position);
  p.channels = static_cast<uint8_t>(channels);
  p.last_position = static_cast<uint8_t>(last_position);
  p.play_restart = static_cast<uint8_t>(restart_position);
  p.tick_divisor = tick_divisor;
  p.row = 0;
  p.tick = 0;

  seq.kind = kind;
  seq.ports = &sound;
  seq.pattern_store = &pattern_store;
  seq.song_header = &song_header;
  seq.progress = PlayProgress{};
  seq.progress.pattern_position = p.play_position;
  seq.progress.position_first_tick.fill(PlayProgress::never_played);

  const int played = std::min<int>(p.channels, max_channel_slots);
  // The speaker has one voice: it plays the first track of each row, whatever the width.
  seq.active_slots = static_cast<uint8_t>(kind == PlayerKind::speaker ? std::min(played, 1) : played);
  if (kind == PlayerKind::speaker) {
    reset_slot(seq.slots[0], kind);
  } else {
    for (ChannelState& slot : seq.slots) reset_slot(slot, kind);
  }
  p.row_cursor = pattern_start(p, song_header);
}

}  // namespace

bool fm_uses_two_chips(int channels, bool stereo) {
  const int played = std::clamp(channels, 0, max_channel_slots);
  return (stereo && played >= 2) || played > fm_channels_per_chip;
}

std::array<SlotRoute, max_channel_slots> fm_slot_routes(int channels, bool stereo) {
  std::array<SlotRoute, max_channel_slots> routes{};
  const int played = std::clamp(channels, 0, max_channel_slots);
  if (!fm_uses_two_chips(channels, stereo)) {
    for (int s = 0; s < max_channel_slots; ++s) routes[s] = SlotRoute{static_cast<uint8_t>(s % 9), OplChip::both};
    return routes;
  }
  // Slot s plays track played - 1 - s. The second half of the tracks (the lower slots) goes to
  // the right chip, the first half to the left; inside each half the first track takes the
  // highest channel, as the player does for a song of that many tracks.
  const int right_tracks = played / 2;
  for (int s = 0; s < max_channel_slots; ++s) {
    if (s < right_tracks)
      routes[s] = SlotRoute{static_cast<uint8_t>(s), OplChip::right};
    else
      routes[s] = SlotRoute{static_cast<uint8_t>((s - right_tracks) % 9), OplChip::left};
  }
  return routes;
}

void start_speaker_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, int pattern_base,
                          const Buffer& song_header, int header_base, int start_position, int channels,
                          int last_position, int restart_position, uint16_t tick_divisor) {
  InterruptsHeld held(sound);
  prepare_play(seq, PlayerKind::speaker, sound, pattern_store, pattern_base, song_header, header_base,
               start_position, channels, last_position, restart_position, tick_divisor);
  sound.install_tick_routine(&seq);
  sound.set_timer_rate(seq.player.tick_divisor);
  sound.speaker_off();
}

void start_fm_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, int pattern_base,
                     const Buffer& song_header, int header_base, int start_position, int channels,
                     int last_position, int restart_position, uint16_t tick_divisor, bool stereo) {
  InterruptsHeld held(sound);
  prepare_play(seq, PlayerKind::fm, sound, pattern_store, pattern_base, song_header, header_base, start_position,
               channels, last_position, restart_position, tick_divisor);
  seq.routes = fm_slot_routes(seq.player.channels, stereo);
  sound.set_opl_stereo(fm_uses_two_chips(seq.player.channels, stereo));
  sound.install_tick_routine(&seq);
  for (int c = fm_channels_per_chip - 1; c >= 0; --c) key_off(sound, c);
  sound.set_timer_rate(seq.player.tick_divisor);
}

void stop_speaker_player(SoundPorts& sound, Sequencer& seq) {
  InterruptsHeld held(sound);
  sound.restore_timer_routine();
  sound.set_timer_rate(0);
  sound.speaker_off();
  seq.kind = PlayerKind::none;
}

void stop_fm_player(SoundPorts& sound, Sequencer& seq) {
  InterruptsHeld held(sound);
  sound.restore_timer_routine();
  sound.set_timer_rate(0);
  // Both chips: a stereo song leaves notes on either.
  for (int c = fm_channels_per_chip - 1; c >= 0; --c) silence_channel(sound, c);
  sound.set_opl_stereo(false);
  seq.kind = PlayerKind::none;
}

int slot_track(const Sequencer& seq, int slot) {
  // The FM player reads the first cell of a row into its highest slot; the speaker has only slot 0.
  return seq.kind == PlayerKind::speaker ? slot : seq.active_slots - 1 - slot;
}

bool slot_muted(const Sequencer& seq, int slot) { return is_muted(seq.mutes, slot_track(seq, slot)); }

void set_track_mutes(SoundPorts& sound, Sequencer& seq, TrackMutes mutes) {
  InterruptsHeld held(sound);
  const TrackMutes before = seq.mutes;
  seq.mutes = mutes;
  if (seq.kind == PlayerKind::none) return;
  for (int s = 0; s < seq.active_slots; ++s) {
    const int track = slot_track(seq, s);
    if (!is_muted(mutes, track) || is_muted(before, track)) continue;
    ChannelState& c = seq.slots[s];
    std::atomic_ref<uint8_t>(c.trigger).store(0);  // a note struck just before does not flash
    if (seq.kind == PlayerKind::fm) {
      // As a key-off command does: no later write of this channel carries the key-on bit.
      c.key_flags &= 0x00FF;
      key_off(sound, seq.routes[s].channel, seq.routes[s].chip);
    } else {
      sound.speaker_off();
    }
  }
}

uint16_t player_position(SoundPorts& sound, Sequencer& seq) {
  InterruptsHeld held(sound);
  return seq.player.play_position;
}

uint8_t take_trigger(SoundPorts& sound, Sequencer& seq, int slot) {
  if (slot < 0 || slot >= max_channel_slots) return 0;
  InterruptsHeld held(sound);
  // The lock keeps the tick out; the exchange makes reading and clearing one step besides.
  return std::atomic_ref<uint8_t>(seq.slots[slot].trigger).exchange(0);
}

PlayProgress play_progress(SoundPorts& sound, Sequencer& seq) {
  InterruptsHeld held(sound);
  return seq.progress;
}

}  // namespace nw
