#include <gtest/gtest.h>

#include <vector>

#include "song/track_mutes.h"

namespace nw {
namespace {

TrackMutes muted(const std::vector<int>& tracks) {
  TrackMutes m;
  for (int t : tracks) m = toggle_mute(m, t);
  return m;
}

TEST(TrackMutes, MuteTogglesOneTrack) {
  TrackMutes m = toggle_mute({}, 3);
  EXPECT_TRUE(is_muted(m, 3));
  EXPECT_FALSE(is_muted(m, 2));
  m = toggle_mute(m, 17);
  EXPECT_EQ(m, muted({3, 17}));
  EXPECT_EQ(toggle_mute(m, 3), muted({17}));
  // Outside any song's tracks: nothing to mute.
  EXPECT_EQ(toggle_mute({}, -1), TrackMutes{});
  EXPECT_EQ(toggle_mute({}, 40), TrackMutes{});
  EXPECT_FALSE(is_muted(TrackMutes{~0u}, -1));
}

struct SoloCase {
  std::vector<int> before;
  int track, tracks;
  std::vector<int> after;
};

TEST(TrackMutes, SoloLeavesOneTrackAndAgainBringsAllBack) {
  const SoloCase cases[] = {
      {{}, 1, 3, {0, 2}},             // solo
      {{0, 2}, 1, 3, {}},             // the same solo again: all heard
      {{0}, 1, 3, {0, 2}},            // over other mutes: solo
      {{0, 2}, 0, 3, {1, 2}},         // another track's solo: moves to it
      {{1}, 1, 3, {0, 2}},            // the soloed track itself was muted
      {{}, 0, 1, {}},                 // one track: nothing else to mute
      {{}, 17, 18, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const SoloCase& c : cases)
    EXPECT_EQ(toggle_solo(muted(c.before), c.track, c.tracks), muted(c.after)) << c.track << " of " << c.tracks;
}

}  // namespace
}  // namespace nw
