/*
 * Hands out the frame buffer, and keeps the session's muted tracks and the player's in step.
 */
#include "program/program.h"

#include "platform/display.h"

namespace nw {

uint8_t* Program::screen() { return machine.display.frame_buffer(); }

void set_muted_tracks(Program& program, TrackMutes mutes) {
  program.session.muted_tracks = mutes;
  set_track_mutes(program.machine.sound, program.sequencer, mutes);
}

}  // namespace nw
