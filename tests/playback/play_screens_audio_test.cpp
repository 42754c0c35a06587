// The song-play screen as heard: the hand-typed test song played on the headless machine, its
// note starts measured in the rendered audio against their row times, and the first note's pitch.
#include <gtest/gtest.h>

#include "platform/audio/audio_measure.h"
#include "play_screen_rig.h"
#include "play_screens_audio.h"
#include "shell/play_screens.h"

namespace nw::test {
namespace {

TEST(PlayScreenAudio, NotesStartAtTheirRowTimesAndSoundAtTheirPitch) {
  PlayScreenRig rig;
  SongSetup s;
  for (const TypedCell& c : typed_song) s.cells.push_back(CellAt{0, c.row, 0, c.note, c.instrument, c.effect, c.parameter});
  rig.open(s);
  for (size_t i = 0; i < fm_editor_default_voice.size(); ++i)
    rig.p.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(1) + i)) = fm_editor_default_voice[i];
  rig.m.capture_audio(true);
  rig.m.advance_frames(35);       // half a second of quiet before P, as in the real program
  rig.m.press("\x1b", 35 + 140);  // counted from the start of the script
  play_song_screen(rig.p);
  rig.m.advance_frames(35);

  const PlayedSong song = measure_played_song(side(rig.m.audio(), 0), 48000, 0.25);
  EXPECT_EQ(song.start, song.onsets.empty() ? 0 : song.onsets[0]);
  const std::vector<std::string> problems =
      check_played_song(song, 48000, rig.p.sequencer.player.ticks_per_row, rig.p.song.timer_divisor, 256);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  // The song lasted from P to Escape: two seconds, give or take an update.
  const double seconds = static_cast<double>(song.end - song.start) / 48000;
  EXPECT_NEAR(seconds, 140 / 70.09, 0.05);
}

}  // namespace
}  // namespace nw::test
