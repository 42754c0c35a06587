// Rendering a song offline to its end, as the batch renderer does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sequencer_test_support.h"

namespace nw::test {
namespace {

constexpr uint64_t pit_hz = 1193182;
uint64_t frame_of_tick(uint64_t n, uint64_t divisor) { return (2 * n * divisor * 48000 + pit_hz) / (2 * pit_hz); }

struct EndCase {
  const char* name;
  std::vector<uint8_t> orders;
  int restart;
  std::vector<CellAt> cells;
  uint64_t end_tick;  // the tick that would read the first row of the repeat (four ticks a row)
};

class SongEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SongEnd, StopsWhereTheSongStartsOver) {
  const EndCase& c = GetParam();
  TestSong song;
  song.orders = c.orders;
  song.restart = c.restart;
  song.voice(1, test_voice);
  song.put(CellAt{0, 0, 0, 0x41, 1});
  song.put(c.cells);
  AudioEngine engine;
  Sequencer seq;
  const RenderLimits limits{48000 * 60, true, 4800};
  const RenderedSong out =
      render_song(engine, seq, song.store(), song.header(), song.request(PlayerKind::fm, 0x100F), limits);
  EXPECT_TRUE(out.reached_song_end);
  EXPECT_EQ(out.song_frames, frame_of_tick(c.end_tick, 0x100F));
  EXPECT_EQ(out.samples.size(), (out.song_frames + 4800) * 2);
  EXPECT_EQ(player_position(engine, seq), c.restart);  // stopped where the repeat begins
}

INSTANTIATE_TEST_SUITE_P(
    Sequencer, SongEnd,
    ::testing::Values(EndCase{"one_position", {0}, 0, {}, 256},
                      EndCase{"wrap_to_restart", {0, 1, 1}, 1, {}, 3 * 256},
                      // Back to position 0 from position 1: the song starts over there.
                      EndCase{"jump_back", {0, 1}, 0, {{1, 0, 0, 0, 0, 0xC, 0x00}}, 256 + 4},
                      // A jump forward is part of the song; the wrap after it ends it.
                      EndCase{"jump_forward", {0, 1, 2}, 0, {{0, 3, 0, 0x41, 1, 0xC, 0x02}}, 16 + 256},
                      // F01 in a one-position song plays the pattern again from row 0.
                      EndCase{"F01_repeats", {0}, 0, {{0, 5, 0, 0, 0, 0xF, 0x01}}, 24}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

// A file may bring a divisor so small that several ticks fall into one frame: the end is still
// the frame of the tick that starts the repeat.
TEST(SequencerRender, SongEndWithSeveralTicksAFrame) {
  TestSong song;
  song.put(CellAt{0, 0, 0, 0x41});
  AudioEngine engine;
  Sequencer seq;
  const RenderedSong out = render_song(engine, seq, song.store(), song.header(), song.request(PlayerKind::fm, 10),
                                       RenderLimits{48000, true, 0});
  EXPECT_TRUE(out.reached_song_end);
  EXPECT_EQ(out.song_frames, frame_of_tick(256, 10));
}

TEST(SequencerRender, CutAtTheLimitAndTailFades) {
  TestSong song;
  song.voice(1, test_voice);
  for (int row = 0; row < 64; row += 4) song.put(CellAt{0, row, 0, 0x41, 1});
  AudioEngine engine;
  Sequencer seq;
  const RenderedSong out = render_song(engine, seq, song.store(), song.header(),
                                       song.request(PlayerKind::fm, 0x100F), RenderLimits{10000, true, 9600});
  EXPECT_FALSE(out.reached_song_end);
  EXPECT_EQ(out.song_frames, 10000u);
  ASSERT_EQ(out.samples.size(), 19600u * 2);
  // Sound up to the cut; the stop silences the chip, so the tail's last part is quiet.
  double song_level = 0, tail_end_level = 0;
  for (size_t f = 9000; f < 10000; ++f) song_level += std::abs(out.samples[2 * f]);
  for (size_t f = 18600; f < 19600; ++f) tail_end_level += std::abs(out.samples[2 * f]);
  EXPECT_GT(song_level, 0.0);
  EXPECT_LT(tail_end_level, song_level / 100);
  EXPECT_EQ(seq.kind, PlayerKind::none);
}

TEST(SequencerRender, SpeakerSongSounds) {
  TestSong song;
  song.put(CellAt{0, 0, 0, 0x4A});  // A-4, 440 Hz
  AudioEngine engine;
  Sequencer seq;
  const RenderedSong out = render_song(engine, seq, song.store(), song.header(),
                                       song.request(PlayerKind::speaker, 0x428F), RenderLimits{48000, false, 0});
  ASSERT_EQ(out.samples.size(), 96000u);
  // Count upward zero crossings over the second half second: about 220.
  int crossings = 0;
  for (size_t f = 24001; f < 48000; ++f) crossings += out.samples[2 * (f - 1)] < 0 && out.samples[2 * f] >= 0;
  EXPECT_NEAR(crossings, 220, 2);
}

// The frames a song makes when the engine renders it in one go: the song's frames with the player
// running, then the tail after it stopped. The engine's output does not depend on how its
// rendering is split, so a streamed render must hand over exactly these, in order.
std::vector<int16_t> one_render(TestSong& song, const PlayRequest& request, uint64_t song_frames, uint64_t tail) {
  AudioEngine engine;
  Sequencer seq;
  std::vector<int16_t> out((song_frames + tail) * 2);
  start_player(engine, seq, song.store(), song.header(), request);
  engine.render(out.data(), song_frames);
  stop_player(engine, seq);
  engine.render(out.data() + song_frames * 2, tail);
  return out;
}

TEST(SequencerRender, StreamedBlocksAreTheFramesOfOneRender) {
  TestSong song;
  song.voice(1, test_voice);
  for (int row = 0; row < 64; row += 3) song.put(CellAt{0, row, 0, static_cast<uint8_t>(0x41 + row % 12), 1, 0x0, 0x37});
  const PlayRequest request = song.request(PlayerKind::fm, 0x100F);
  // Cut at a frame between ticks, and played to where it starts over: both with a tail.
  for (const RenderLimits& limits : {RenderLimits{100001, false, 7000}, RenderLimits{48000 * 60, true, 30000}}) {
    AudioEngine engine;
    Sequencer seq;
    std::vector<int16_t> streamed;
    int blocks = 0;
    const RenderSummary out = stream_song(
        engine, [&engine](int16_t* frames, size_t count) { engine.render(frames, count); }, engine.sample_rate(),
        seq, song.store(), song.header(), request, limits, [&](const int16_t* samples, size_t frames) {
          streamed.insert(streamed.end(), samples, samples + frames * 2);
          ++blocks;
          return true;
        });
    EXPECT_GT(blocks, 2);  // the block boundaries are crossed
    EXPECT_EQ(out.reached_song_end, limits.stop_at_song_end);
    const std::vector<int16_t> whole = one_render(song, request, out.song_frames, limits.tail_frames);
    ASSERT_EQ(streamed.size(), whole.size());
    EXPECT_TRUE(streamed == whole);
  }
}

// Several ticks a frame: the repeat is found only after the chunk that holds it was rendered, and
// the song is cut back there. None of the frames past the cut reaches the sink, wherever the end
// falls among the blocks given before: songs of many lengths put it in every place.
TEST(SequencerRender, NoFramePastTheCutIsGiven) {
  TestSong song;
  song.put(CellAt{0, 0, 0, 0x41});
  for (uint32_t ends = 5; ends < 190; ends += 11) {
    AudioEngine engine;
    Sequencer seq;
    RenderLimits limits{48000 * 60, true, 100};
    limits.song_ends = ends;
    uint64_t given = 0;
    const RenderSummary out = stream_song(
        engine, [&engine](int16_t* frames, size_t count) { engine.render(frames, count); }, engine.sample_rate(),
        seq, song.store(), song.header(), song.request(PlayerKind::fm, 10), limits,
        [&](const int16_t*, size_t frames) {
          given += frames;
          return true;
        });
    ASSERT_TRUE(out.reached_song_end);
    // A chunk holds several repeats here: the song ends at the last of them.
    ASSERT_GE(out.progress.loops, ends);
    ASSERT_EQ(out.song_frames, frame_of_tick(out.progress.last_loop_tick, 10)) << ends;
    ASSERT_GT(engine.samples_rendered(), out.song_frames + 100) << ends;  // frames past the cut were rendered
    ASSERT_EQ(given, out.song_frames + 100) << ends;
  }
}

TEST(SequencerRender, ASinkThatRefusesStopsTheRender) {
  TestSong song;
  song.voice(1, test_voice);
  song.put(CellAt{0, 0, 0, 0x41, 1});
  AudioEngine engine;
  Sequencer seq;
  int blocks = 0;
  uint64_t given = 0;
  const RenderSummary out = stream_song(
      engine, [&engine](int16_t* frames, size_t count) { engine.render(frames, count); }, engine.sample_rate(), seq,
      song.store(), song.header(), song.request(PlayerKind::fm, 0x100F), RenderLimits{48000 * 60, false, 48000},
      [&](const int16_t*, size_t frames) {
        given += frames;
        return ++blocks < 2;  // the disk fills at the second block
      });
  EXPECT_EQ(blocks, 2);
  EXPECT_GE(out.song_frames, given);
  EXPECT_LT(out.song_frames, given + 48000);         // it stopped soon after, not at the limit
  EXPECT_EQ(engine.samples_rendered(), out.song_frames);  // and rendered no tail
  EXPECT_EQ(seq.kind, PlayerKind::none);
}

TEST(SequencerRender, RequestFollowsTheSong) {
  Song s;
  Session session;
  s.active_device = 1;
  session.device_choice = 0;
  s.tracks = 1;
  s.song_length = 3;
  session.position = 1;
  s.restart_position = 2;
  s.timer_divisor = 0x2000;
  PlayRequest r = play_request_for(s, session);
  EXPECT_EQ(r.player, PlayerKind::speaker);
  EXPECT_EQ(r.start_position, 1);
  EXPECT_EQ(r.last_position, 2);
  EXPECT_EQ(r.restart_position, 2);
  EXPECT_EQ(r.tick_divisor, 0x2000);
  EXPECT_FALSE(r.stereo);

  // Started with DEVICE SBP, whichever button: two tracks per voice, played apart.
  for (int device : {2, 3}) {
    s.active_device = device;
    session.device_choice = 2;
    s.tracks = 6;
    r = play_request_for(s, session);
    EXPECT_EQ(r.player, PlayerKind::fm);
    EXPECT_TRUE(r.stereo);
  }
  session.device_choice = 1;
  EXPECT_FALSE(play_request_for(s, session).stereo);
}

TEST(SequencerRoutes, TwoChipsForStereoAndForMoreThanNineTracks) {
  EXPECT_FALSE(fm_uses_two_chips(9, false));
  EXPECT_TRUE(fm_uses_two_chips(10, false));
  EXPECT_TRUE(fm_uses_two_chips(2, true));
  EXPECT_FALSE(fm_uses_two_chips(1, true));
  EXPECT_FALSE(fm_uses_two_chips(0, true));
  // Eleven tracks: six on the left (slots 5..10), five on the right (slots 0..4).
  const auto routes = fm_slot_routes(11, false);
  EXPECT_EQ(routes[10].chip, OplChip::left);
  EXPECT_EQ(routes[10].channel, 5);  // track 0
  EXPECT_EQ(routes[5].chip, OplChip::left);
  EXPECT_EQ(routes[5].channel, 0);  // track 5
  EXPECT_EQ(routes[4].chip, OplChip::right);
  EXPECT_EQ(routes[4].channel, 4);  // track 6
  EXPECT_EQ(routes[0].chip, OplChip::right);
  EXPECT_EQ(routes[0].channel, 0);  // track 10
}

}  // namespace
}  // namespace nw::test
