#pragma once
#include <array>
#include <cstdint>

#include "platform/sound_ports.h"
#include "playback/player_state.h"
#include "song/buffer.h"
#include "song/track_mutes.h"

namespace nw {

enum class PlayerKind : uint8_t { none, speaker, fm };

// How far the running play has come, for offline rendering: the renderer stops at the point where
// the song starts over. A pattern change counts as starting over when it wrapped past
// last_position or landed on a position not after the one just played (C or F00 back, F01 in a
// one-position song); it is dated at the tick that reads the first row of the repeat.
struct PlayProgress {
  uint64_t ticks = 0;          // ticks run since the start
  uint32_t loops = 0;          // times the song started over
  uint64_t first_loop_tick = 0;
  uint64_t last_loop_tick = 0;
  uint8_t first_loop_position = 0;  // where the first repeat began
  uint8_t pattern_position = 0;  // the position whose pattern is being read
  bool loop_pending = false;     // the next row read begins a repeat
  // The row read last and the position it was read at, for a screen that follows the play.
  bool row_read = false;
  uint8_t read_position = 0;
  uint8_t read_row = 0;
  // The tick that read the first row played at each position (never_played when none was): a
  // register log loops back to where the repeat began.
  static constexpr uint32_t never_played = 0xFFFFFFFF;
  std::array<uint32_t, 256> position_first_tick{};
};

// The sequencer: the player's state and the tick routine that the timer interrupt runs. It lives
// in the Program for the whole run. The tick reaches the hardware only through the SoundPorts it
// was started with; everything it shares with the play screen is read under hold_interrupts.
struct Sequencer final : TickRoutine {
  PlayerState player;
  std::array<ChannelState, max_channel_slots> slots{};

  // Fixed by the start operation for the tick to use.
  PlayerKind kind = PlayerKind::none;
  SoundPorts* ports = nullptr;
  const Buffer* pattern_store = nullptr;
  const Buffer* song_header = nullptr;
  uint8_t active_slots = 0;  // slots the row and tick steps serve: one per track played
  std::array<SlotRoute, max_channel_slots> routes{};
  PlayProgress progress;
  // Tracks kept silent: still read row by row (effects, speed, jumps, instruments all take effect)
  // but never keyed on and never lighting a bar. Changed only through set_track_mutes.
  TrackMutes mutes;

  void tick() override;
};

// Start operations. They return at once; the song then plays on the timer tick. The arguments are
// stored as the player keeps them: positions and counts as 8-bit, offsets and divisor as 16-bit.
void start_speaker_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, int pattern_base,
                          const Buffer& song_header, int header_base, int start_position, int channels,
                          int last_position, int restart_position, uint16_t tick_divisor);
// `stereo`: the song has two tracks per voice (an SB Pro song). Its first half of tracks then
// sounds on the left chip, the second half on the right, each half on channels numbered as for a
// song of that many tracks. Without it a song of up to nine tracks plays on one chip heard on both
// sides; a song of more than nine tracks is split over the two chips all the same, as that is
// the only way every track can sound.
void start_fm_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, int pattern_base,
                     const Buffer& song_header, int header_base, int start_position, int channels,
                     int last_position, int restart_position, uint16_t tick_divisor, bool stereo);
void stop_speaker_player(SoundPorts& sound, Sequencer& seq);
void stop_fm_player(SoundPorts& sound, Sequencer& seq);

// Hands the player the tracks to keep silent, before a start or while it plays. A track muted
// now is keyed off at once; one unmuted is heard again from its next note, not in the middle of
// the note that sounded while it was muted.
void set_track_mutes(SoundPorts& sound, Sequencer& seq, TrackMutes mutes);
// The track whose cells slot `slot` plays, and whether that track is muted.
int slot_track(const Sequencer& seq, int slot);
bool slot_muted(const Sequencer& seq, int slot);

// The position being played (or where the last play stopped), zero-extended.
uint16_t player_position(SoundPorts& sound, Sequencer& seq);
// Reads a slot's trigger (0 or 255) and clears it in one step; 0 for a slot the player lacks.
uint8_t take_trigger(SoundPorts& sound, Sequencer& seq, int slot);
// Copy of the progress counters, read under the lock.
PlayProgress play_progress(SoundPorts& sound, Sequencer& seq);

// The route of every slot for a song of `channels` tracks (at most 18 are played).
std::array<SlotRoute, max_channel_slots> fm_slot_routes(int channels, bool stereo);
// Whether the routes need the two chips heard apart.
bool fm_uses_two_chips(int channels, bool stereo);

}  // namespace nw
