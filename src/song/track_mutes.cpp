/*
 * Keeps track mutes as a 32-bit mask with one bit per track.
 */
#include "song/track_mutes.h"

namespace nw {
namespace {

constexpr int mutable_tracks = 32;

uint32_t track_bit(int track) {
  // Tracks outside 0..31 map to no bit, so muting them does nothing and they never read as muted.
  return track >= 0 && track < mutable_tracks ? uint32_t{1} << track : 0;
}

uint32_t all_tracks(int tracks) {
  if (tracks <= 0) return 0;
  return tracks >= mutable_tracks ? ~uint32_t{0} : (uint32_t{1} << tracks) - 1;
}

}  // namespace

bool is_muted(TrackMutes mutes, int track) { return (mutes.bits & track_bit(track)) != 0; }

TrackMutes toggle_mute(TrackMutes mutes, int track) { return TrackMutes{mutes.bits ^ track_bit(track)}; }

TrackMutes toggle_solo(TrackMutes mutes, int track, int tracks) {
  // Example: with 4 tracks, soloing track 1 gives 0b1101. A second press finds that mask and
  // returns none muted.
  const TrackMutes solo{all_tracks(tracks) & ~track_bit(track)};
  return mutes == solo ? TrackMutes{} : solo;
}

}  // namespace nw
