// One hour of an 18-track SB Pro song with every command, played at the fastest timer rate the
// panel allows (divisor 0x100F, about 290 ticks a second), rendered through the sound stand-in as
// the audio device would take it. It checks that
//   - the ticks run are exactly what the PIT arithmetic gives for the frames rendered,
//   - the tick routine counted each of them,
//   - no sample reached the rails of the 16-bit format (a clipped mix),
//   - memory does not grow: resident size after the first minute and at the end.
//
//   notewright_soak [seconds]     (make soak; default 3600)
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "playback/sequencer_render.h"
#include "song/buffer.h"
#include "song/song.h"
#include "song/song_layout.h"

namespace {

using namespace nw;

constexpr uint16_t fastest_divisor = 0x100F;
constexpr uint32_t sample_rate = 48000;
constexpr int tracks = 18;
constexpr int patterns = 14;  // all an 18-track store holds

// Every cell has a note or a command; all sixteen commands turn up on every track, B setting speeds
// 1 to 6, and the jumps (C, F00, F01) only where every pattern is still reached.
void make_song(Buffer& store, Buffer& header) {
  for (int i = 0; i < patterns; ++i) header.at(static_cast<uint16_t>(order_list_offset + i)) = static_cast<uint8_t>(i);
  for (int k = 1; k <= 16; ++k) {
    const uint16_t record = instrument_record_offset(k);
    header.at(record) = fm_voice_type;
    for (int i = 1; i < fm_voice_size; ++i) header.at(static_cast<uint16_t>(record + i)) = static_cast<uint8_t>((k * 29 + i * 7) & 0x3F);
    header.at(static_cast<uint16_t>(record + 4)) = 0x22;  // a sustain and a release that end
    header.at(static_cast<uint16_t>(record + 10)) = 0x22;
  }
  for (int p = 0; p < patterns; ++p)
    for (int r = 0; r < rows_per_pattern; ++r)
      for (int t = 0; t < tracks; ++t) {
        const uint16_t at = cell_offset(tracks, p, r, t);
        const int n = r + 5 * t + 3 * p;
        uint8_t command = static_cast<uint8_t>(n % 16);
        uint8_t parameter = static_cast<uint8_t>(n * 11);
        if (command == 0xB) parameter = static_cast<uint8_t>(1 + n % 6);
        // F02 keys off; F01 ends a pattern early in its last rows; C jumps back from the last
        // pattern, and F00 goes to the restart position at its very end.
        if (command == 0xF) parameter = r < 60 ? 2 : (p == patterns - 1 && r == 63 ? 0 : 1);
        if (command == 0xC) {
          if (p == patterns - 1 && r >= 62) parameter = static_cast<uint8_t>(r - 60);
          else command = 0x5;
        }
        store.at(at) = static_cast<uint8_t>(n % 3 == 0 ? 0 : 16 * (1 + n % 6) + 1 + n % 12);
        store.at(static_cast<uint16_t>(at + 1)) = static_cast<uint8_t>(n % 5 == 0 ? 1 + n % 16 : 0);
        store.at(static_cast<uint16_t>(at + 2)) = command;
        store.at(static_cast<uint16_t>(at + 3)) = parameter;
      }
}

long resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

long peak_resident_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Ticks that have run once `frames` frames are out: tick n runs before frame
// round_half_up(n x divisor x rate / 1193182), and it has run when that frame is below `frames`.
uint64_t expected_ticks(uint64_t frames, uint16_t divisor) {
  if (frames == 0) return 0;
  // Fits 64 bits for far longer than a day of play (2 x 48000 x 86400 x 1193182 < 2^64).
  const uint64_t numerator = (2 * frames - 1) * pit_clock_hz;
  const uint64_t denominator = uint64_t{2} * divisor * sample_rate;
  return (numerator + denominator - 1) / denominator;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t seconds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3600;
  auto buffers = std::make_unique<Song>();
  make_song(buffers->pattern_store, buffers->song_header);
  AudioEngine engine(sample_rate);
  Sequencer seq;
  PlayRequest request;
  request.player = PlayerKind::fm;
  request.channels = tracks;
  request.last_position = patterns - 1;
  request.tick_divisor = fastest_divisor;
  request.stereo = true;
  start_player(engine, seq, buffers->pattern_store, buffers->song_header, request);

  constexpr size_t chunk_frames = 256;  // what the audio device asks for at a time
  std::vector<int16_t> out(2 * chunk_frames);
  const uint64_t total_frames = seconds * sample_rate;
  uint64_t frames = 0, clipped = 0, silent_chunks = 0;
  long rss_after_first_minute = 0, peak_after_first_minute = 0;
  while (frames < total_frames) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk_frames, total_frames - frames));
    engine.render(out.data(), n);
    bool silent = true;
    for (size_t i = 0; i < 2 * n; ++i) {
      if (out[i] == 32767 || out[i] == -32768) ++clipped;
      silent = silent && out[i] == 0;
    }
    silent_chunks += silent;
    frames += n;
    if (rss_after_first_minute == 0 && frames >= 60ull * sample_rate) {
      rss_after_first_minute = resident_kb();
      peak_after_first_minute = peak_resident_kb();
    }
  }
  const uint64_t ticks = engine.ticks_since_install();
  const uint64_t counted = play_progress(engine, seq).ticks;
  const uint32_t loops = play_progress(engine, seq).loops;
  stop_player(engine, seq);
  const long rss_end = resident_kb(), peak_end = peak_resident_kb();
  const uint64_t expected = expected_ticks(frames, fastest_divisor);

  std::printf("soak: %llu s of an 18-track SB Pro song at divisor 0x%04X, %u Hz\n",
              static_cast<unsigned long long>(seconds), fastest_divisor, sample_rate);
  std::printf("  frames rendered      %llu\n", static_cast<unsigned long long>(frames));
  std::printf("  ticks expected (PIT) %llu\n", static_cast<unsigned long long>(expected));
  std::printf("  ticks run (engine)   %llu\n", static_cast<unsigned long long>(ticks));
  std::printf("  ticks counted (song) %llu, song played through %u times\n", static_cast<unsigned long long>(counted),
              loops);
  std::printf("  clipped samples      %llu\n", static_cast<unsigned long long>(clipped));
  std::printf("  silent chunks        %llu of %llu\n", static_cast<unsigned long long>(silent_chunks),
              static_cast<unsigned long long>((frames + chunk_frames - 1) / chunk_frames));
  std::printf("  resident kB          %ld after the first minute, %ld at the end\n", rss_after_first_minute, rss_end);
  std::printf("  peak resident kB     %ld after the first minute, %ld at the end\n", peak_after_first_minute, peak_end);

  bool ok = true;
  const auto fail = [&ok](const char* what) {
    std::printf("soak: FAILED: %s\n", what);
    ok = false;
  };
  if (ticks != expected) fail("the ticks run differ from the PIT arithmetic");
  if (counted != ticks) fail("the tick routine did not count every tick");
  if (clipped != 0) fail("samples clipped at the format's rails");
  if (seconds >= 60 && peak_end > peak_after_first_minute + 1024) fail("memory grew while playing");
  std::printf(ok ? "soak: passed\n" : "soak: failed\n");
  return ok ? 0 : 1;
}
