// Playing a song without a sound device: the batch renderer and the tests hear it this way.
#include "playback/sequencer_render.h"

#include <algorithm>

namespace nw {
namespace {

constexpr uint64_t pit_input_hz = 1193182;
constexpr uint64_t frames_without_tick = 1024;
// The frames handed to the sink at a time: large enough that writing them costs little per
// frame, small enough to be nothing beside the program.
constexpr uint64_t sink_block_frames = 16384;

struct TickSnapshot {
  uint64_t ticks = 0;
  uint32_t loops = 0;
  uint64_t first_loop_tick = 0;
  uint64_t last_loop_tick = 0;
  bool repeat_is_next_row = false;  // the next tick reads the first row of the repeat
  uint8_t position = 0;
};

TickSnapshot snapshot(SoundPorts& sound, const Sequencer& seq) {
  InterruptsHeld held(sound);
  return TickSnapshot{seq.progress.ticks, seq.progress.loops, seq.progress.first_loop_tick, seq.progress.last_loop_tick,
                      seq.progress.loop_pending && seq.player.tick == 0, seq.player.play_position};
}

}  // namespace

bool plays_in_stereo(const Song& song, const Session& session) {
  return session.device_choice == 2 && song.tracks >= 2;
}

PlayRequest play_request_for(const Song& song, const Session& session) {
  PlayRequest request;
  request.player = song.active_device == 1 ? PlayerKind::speaker : PlayerKind::fm;
  request.start_position = session.position;
  request.channels = song.tracks;
  request.last_position = song.song_length - 1;
  request.restart_position = song.restart_position;
  request.tick_divisor = song.timer_divisor;
  request.stereo = plays_in_stereo(song, session);
  request.mutes = session.muted_tracks;
  return request;
}

void start_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, const Buffer& song_header,
                  const PlayRequest& r) {
  set_track_mutes(sound, seq, r.mutes);
  if (r.player == PlayerKind::speaker)
    start_speaker_player(sound, seq, pattern_store, 0, song_header, 0, r.start_position, r.channels,
                         r.last_position, r.restart_position, r.tick_divisor);
  else if (r.player == PlayerKind::fm)
    start_fm_player(sound, seq, pattern_store, 0, song_header, 0, r.start_position, r.channels, r.last_position,
                    r.restart_position, r.tick_divisor, r.stereo);
}

void stop_player(SoundPorts& sound, Sequencer& seq) {
  PlayerKind kind;
  {
    InterruptsHeld held(sound);
    kind = seq.kind;
  }
  if (kind == PlayerKind::speaker) stop_speaker_player(sound, seq);
  if (kind == PlayerKind::fm) stop_fm_player(sound, seq);
}

uint64_t tick_frame(uint64_t tick, uint16_t tick_divisor, uint32_t sample_rate) {
  const uint64_t counts = tick_divisor == 0 ? 65536 : tick_divisor;
  return (2 * tick * counts * sample_rate + pit_input_hz) / (2 * pit_input_hz);
}

RenderSummary stream_song(SoundPorts& sound, const RenderFrames& render, uint32_t sample_rate, Sequencer& seq,
                          const Buffer& pattern_store, const Buffer& song_header, const PlayRequest& request,
                          const RenderLimits& limits, const FrameSink& sink) {
  RenderSummary result;
  // Frames rendered and not yet given to the sink. The chunk rendered last always stays here until
  // the next one is rendered: a repeat found in it cuts it short, and the ticks in a chunk run no
  // earlier than its first frame, so the cut never reaches back before it.
  std::vector<int16_t> held;
  uint64_t given = 0, rendered = 0;
  bool sink_open = true;
  auto give = [&] {
    if (sink_open && rendered > given) sink_open = sink(held.data(), rendered - given);
    held.clear();
    given = rendered;
  };
  auto render_to = [&](uint64_t frame) {
    if (rendered - given >= sink_block_frames) give();
    held.resize((frame - given) * 2);
    render(held.data() + (rendered - given) * 2, frame - rendered);
    rendered = frame;
  };

  start_player(sound, seq, pattern_store, song_header, request);
  const uint16_t divisor = request.tick_divisor;
  // One tick at a time, each chunk ending where the next tick is due, so the song can end exactly
  // before the tick that reads the first row of the repeat.
  while (rendered < limits.max_frames && sink_open) {
    const TickSnapshot now = snapshot(sound, seq);
    if (limits.leave_position >= 0 && now.position != limits.leave_position) {
      result.reached_song_end = true;
      break;
    }
    if (limits.stop_at_song_end) {
      const uint32_t ends = std::max<uint32_t>(limits.song_ends, 1);
      if (now.loops >= ends) {
        // Several ticks fell into one frame (a divisor below a frame's worth): cut at that tick.
        // With such a divisor a chunk may hold more than one repeat; the first is known exactly,
        // a later one is cut at the last repeat the chunk held.
        const uint64_t end_tick = ends == 1 ? now.first_loop_tick : now.last_loop_tick;
        rendered = std::max(given, std::min(rendered, tick_frame(end_tick, divisor, sample_rate)));
        held.resize((rendered - given) * 2);
        result.reached_song_end = true;
        break;
      }
      if (now.loops + 1 == ends && now.repeat_is_next_row && rendered >= tick_frame(now.ticks, divisor, sample_rate)) {
        result.reached_song_end = true;
        break;
      }
    }
    uint64_t next = tick_frame(now.ticks, divisor, sample_rate);
    if (next <= rendered) next = tick_frame(now.ticks + 1, divisor, sample_rate);
    // No tick due in a later frame: several ticks share a frame, or no player runs at all.
    if (next <= rendered) next = rendered + frames_without_tick;
    render_to(std::min(next, limits.max_frames));
  }
  result.song_frames = rendered;
  result.progress = play_progress(sound, seq);
  stop_player(sound, seq);
  if (sink_open) render_to(rendered + limits.tail_frames);
  give();
  return result;
}

RenderedSong render_song(SoundPorts& sound, const RenderFrames& render, uint32_t sample_rate, Sequencer& seq,
                         const Buffer& pattern_store, const Buffer& song_header, const PlayRequest& request,
                         const RenderLimits& limits) {
  RenderedSong song;
  const auto keep = [&song](const int16_t* samples, size_t frames) {
    song.samples.insert(song.samples.end(), samples, samples + frames * 2);
    return true;
  };
  static_cast<RenderSummary&>(song) =
      stream_song(sound, render, sample_rate, seq, pattern_store, song_header, request, limits, keep);
  return song;
}

}  // namespace nw
