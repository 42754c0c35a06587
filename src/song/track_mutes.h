#pragma once
#include <cstdint>

namespace nw {

// The tracks the listener has silenced: bit t is track t (0-based; a song has at most 18). They
// belong to the editing session, never to a song file, and the player is handed a copy.
struct TrackMutes {
  uint32_t bits = 0;
  bool operator==(const TrackMutes&) const = default;
};

bool is_muted(TrackMutes mutes, int track);
TrackMutes toggle_mute(TrackMutes mutes, int track);
// Every track of a song of `tracks` tracks silenced but `track`; when that is already how things
// stand, all tracks are heard again, so the same key solos and unsolos.
TrackMutes toggle_solo(TrackMutes mutes, int track, int tracks);

}  // namespace nw
