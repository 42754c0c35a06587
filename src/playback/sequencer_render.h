#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "playback/sequencer.h"
#include "song/buffer.h"
#include "song/session.h"

namespace nw {

// Everything a start operation takes besides the two stores.
struct PlayRequest {
  PlayerKind player = PlayerKind::fm;
  int start_position = 0;
  int channels = 1;
  int last_position = 0;
  int restart_position = 0;
  uint16_t tick_divisor = default_timer_divisor;
  bool stereo = false;  // FM only: the song has two tracks per voice
  TrackMutes mutes;     // tracks read but not heard
};

// A song has two tracks per voice when DEVICE was SBP as it started, or when a file brought an SB
// Pro song (the load sets DEVICE from the file): such a song plays on the two chips apart.
bool plays_in_stereo(const Song& song, const Session& session);
// The song as the song-play screen plays it, from its current position: the speaker player for a
// speaker song, the FM player for every other device; the session's muted tracks kept silent.
PlayRequest play_request_for(const Song& song, const Session& session);

void start_player(SoundPorts& sound, Sequencer& seq, const Buffer& pattern_store, const Buffer& song_header,
                  const PlayRequest& request);
// Stops whichever player is running; nothing when none is.
void stop_player(SoundPorts& sound, Sequencer& seq);

// The output frame before which tick n runs when tick 0 ran at frame 0: n divisors of the PIT
// clock, rounded half up to whole frames.
uint64_t tick_frame(uint64_t tick, uint16_t tick_divisor, uint32_t sample_rate);

// Offline rendering: the sound stand-in driven without a device. `render` produces interleaved
// stereo frames and runs the installed tick routine at its sample positions.
using RenderFrames = std::function<void(int16_t* out, size_t frames)>;

struct RenderLimits {
  uint64_t max_frames = 0;        // the song is cut here at the latest
  bool stop_at_song_end = true;   // end where the song starts over (wrap past the end or a jump back)
  uint64_t tail_frames = 0;       // rendered after the player stopped, for the last notes to fade
  uint32_t song_ends = 1;         // with stop_at_song_end: end where it starts over the n-th time
  int leave_position = -1;        // 0..255: end as soon as the player leaves this position, as the
                                  // pattern-play screen does
};

// How a render ended; the frames themselves went to the sink.
struct RenderSummary {
  uint64_t song_frames = 0;       // frames before the tail
  bool reached_song_end = false;  // the song started over within max_frames (or left the position)
  PlayProgress progress;          // the counters as the song ended
};

// Where the rendered frames go, in order: `frames` interleaved stereo frames at a time, a block of
// many ticks' worth except at the end. Returning false stops the render there (the file they go
// to cannot be written), with no tail.
using FrameSink = std::function<bool(const int16_t* samples, size_t frames)>;

// Starts the player, renders the song and stops the player again. The frames before the row that
// begins the repeat are the song; the repeat itself is not included. Only a block of frames is
// held at a time, so an hour of audio costs no more memory than a second.
RenderSummary stream_song(SoundPorts& sound, const RenderFrames& render, uint32_t sample_rate, Sequencer& seq,
                          const Buffer& pattern_store, const Buffer& song_header, const PlayRequest& request,
                          const RenderLimits& limits, const FrameSink& sink);

struct RenderedSong : RenderSummary {
  std::vector<int16_t> samples;   // interleaved stereo, song then tail
};

// The same with every frame kept, for those that look at the whole sound.
RenderedSong render_song(SoundPorts& sound, const RenderFrames& render, uint32_t sample_rate, Sequencer& seq,
                         const Buffer& pattern_store, const Buffer& song_header, const PlayRequest& request,
                         const RenderLimits& limits);

// The same through a sound stand-in that is its own SoundPorts (the audio engine).
template <typename Engine>
RenderedSong render_song(Engine& engine, Sequencer& seq, const Buffer& pattern_store, const Buffer& song_header,
                         const PlayRequest& request, const RenderLimits& limits) {
  return render_song(
      engine, [&engine](int16_t* out, size_t frames) { engine.render(out, frames); }, engine.sample_rate(), seq,
      pattern_store, song_header, request, limits);
}

}  // namespace nw
