#include "shell/play_screens.h"

#include <string>

#include "editors/pattern_editor_grid.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "playback/channel_bars.h"
#include "playback/sequencer_render.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

bool is_escape(const std::string& k) { return k.size() == 1 && k[0] == key::escape; }

// The row the pattern area shows while follow play is on; drawn again only when the player has
// read another row.
struct FollowView {
  bool shown = false;
  uint8_t position = 0;
  uint8_t row = 0;
};

void follow_played_row(Program& program, FollowView& view) {
  if (!program.session.follow_play) return;
  const PlayProgress progress = play_progress(program.machine.sound, program.sequencer);
  if (!progress.row_read) return;
  if (view.shown && view.position == progress.read_position && view.row == progress.read_row) return;
  view = FollowView{true, progress.read_position, progress.read_row};
  draw_played_rows(program, order_entry(program.song.song_header, view.position), view.row);
}

// The digit keys 1..9 and 0 mute and unmute tracks 1..10 as the song plays, and F turns follow
// play on and off. A digit beyond the song's tracks, like any other key, is read and dropped so
// it is not left for the main screen. True when the key was Escape.
bool take_play_key(Program& program, FollowView& view) {
  const std::string k = program.machine.keyboard.read_key();
  if (is_escape(k)) return true;
  if (k == "f" || k == "F") {
    program.session.follow_play = !program.session.follow_play;
    view.shown = false;  // turned on again: drawn at the next update whatever it showed before
    return false;
  }
  if (k.size() != 1 || k[0] < '0' || k[0] > '9') return false;
  const int track = k[0] == '0' ? 9 : k[0] - '1';
  if (track < program.song.tracks) set_muted_tracks(program, toggle_mute(program.session.muted_tracks, track));
  return false;
}

void start(Program& program, const PlayRequest& request) {
  start_player(program.machine.sound, program.sequencer, program.song.pattern_store, program.song.song_header, request);
}

// The stop that matches the start: the speaker player gives the speaker gate back, the FM player
// silences every channel of both chips.
void stop(Program& program, PlayerKind player) {
  if (player == PlayerKind::speaker)
    stop_speaker_player(program.machine.sound, program.sequencer);
  else
    stop_fm_player(program.machine.sound, program.sequencer);
}

bool player_left(Program& program, uint16_t position) {
  return player_position(program.machine.sound, program.sequencer) != position;
}

// Waits until the input status bit is no longer `level`, looking at the player's position before
// every read of the port. False as soon as the player has left `position`.
bool wait_while_retrace_is(Program& program, bool level, uint16_t position) {
  for (;;) {
    if (player_left(program, position)) return false;
    if (program.machine.display.retrace_in_progress() != level) return true;
  }
}

// Waits for the start of the second vertical retrace from now: out of the one in progress, into
// the next, out of it and into the one after. False when the player left `position` meanwhile.
bool wait_second_retrace(Program& program, uint16_t position) {
  return wait_while_retrace_is(program, true, position) && wait_while_retrace_is(program, false, position) &&
         wait_while_retrace_is(program, true, position) && wait_while_retrace_is(program, false, position);
}

void update_bars(Program& program, PlayerKind player) {
  update_channel_bars(program.machine, program.sequencer, program.palette, program.flash_gradient, program.song.tracks,
                      player);
}

}  // namespace

void play_song_screen(Program& program) {
  const PlayRequest request = play_request_for(program.song, program.session);
  start(program, request);
  Display& display = program.machine.display;
  FollowView view;
  for (;;) {
    display.wait_retrace();
    display.wait_retrace();
    update_bars(program, request.player);
    follow_played_row(program, view);
    if (take_play_key(program, view)) break;
  }
  program.session.position = player_position(program.machine.sound, program.sequencer);
  stop(program, request.player);
  fade_channel_bars(display, program.palette);
}

void play_pattern_screen(Program& program) {
  PlayRequest request = play_request_for(program.song, program.session);
  // Whatever the device: a speaker song's one track sounds on FM channel 0 here.
  request.player = PlayerKind::fm;
  start(program, request);
  // The player keeps its position in a byte; compare as it reports it.
  const uint16_t position = static_cast<uint8_t>(request.start_position);
  FollowView view;
  while (wait_second_retrace(program, position)) {
    update_bars(program, request.player);
    follow_played_row(program, view);
    const uint16_t now = player_position(program.machine.sound, program.sequencer);
    if (take_play_key(program, view) || now != position) break;
  }
  stop(program, request.player);
  fade_channel_bars(program.machine.display, program.palette);
}

}  // namespace nw
