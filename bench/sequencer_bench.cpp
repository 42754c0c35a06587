// What a tick costs against its period, and how fast a song renders offline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/audio/audio_engine.h"
#include "playback/sequencer.h"
#include "playback/sequencer_render.h"
#include "song/buffer.h"
#include "song/song.h"
#include "song/song_layout.h"

namespace {

constexpr uint16_t fastest_divisor = 0x100F;  // the smallest SPEED the panel allows
constexpr double pit_hz = 1193182.0;

void put_cell(nw::Buffer& store, int tracks, int row, int track, uint8_t note, uint8_t instrument, uint8_t effect,
              uint8_t parameter) {
  const uint16_t at = nw::cell_offset(tracks, 0, row, track);
  store.at(at) = note;
  store.at(static_cast<uint16_t>(at + 1)) = instrument;
  store.at(static_cast<uint16_t>(at + 2)) = effect;
  store.at(static_cast<uint16_t>(at + 3)) = parameter;
}

void put_voice(nw::Buffer& header) {
  const uint8_t voice[13] = {2, 0x21, 0x10, 0xF0, 0x77, 0x0E, 0x01, 0x31, 0x05, 0xF1, 0x67, 0x0C, 0x02};
  for (int i = 0; i < 13; ++i) header.at(static_cast<uint16_t>(nw::instrument_record_offset(1) + i)) = voice[i];
}

// Eighteen tracks, every one with an arpeggio (so every channel is written on every tick). With
// `every_row` each row also strikes a new note and loads its voice: the heaviest row there is.
void bench_tick(benchmark::State& state, bool every_row) {
  auto buffers = std::make_unique<nw::Song>();
  put_voice(buffers->song_header);
  for (int track = 0; track < 18; ++track)
    for (int row = 0; row < (every_row ? 64 : 1); ++row)
      put_cell(buffers->pattern_store, 18, row, track, static_cast<uint8_t>(0x31 + track % 12), 1, 0x0, 0x07);
  nw::AudioEngine engine(48000);
  nw::Sequencer seq;
  nw::start_fm_player(engine, seq, buffers->pattern_store, 0, buffers->song_header, 0, 0, 18, 0, 0, fastest_divisor,
                      true);
  engine.restore_timer_routine();  // the benchmark is the timer here
  uint64_t ticks = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // As the engine runs it: with the lock held.
    nw::InterruptsHeld held(engine);
    seq.tick();
    ++ticks;
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
  nw::stop_fm_player(engine, seq);
  // Share of the tick period (3.4 ms) spent in the tick, in per cent.
  const double period_s = fastest_divisor / pit_hz;
  state.counters["pct_of_period"] = spent.count() / (static_cast<double>(ticks) * period_s) * 100.0;
}

void BM_TickEighteenArpeggios(benchmark::State& state) { bench_tick(state, false); }
BENCHMARK(BM_TickEighteenArpeggios);

void BM_TickEighteenNotesVoicesArpeggios(benchmark::State& state) { bench_tick(state, true); }
BENCHMARK(BM_TickEighteenNotesVoicesArpeggios);

// A nine-channel song with voices, notes on every row and arpeggios, rendered offline at 48 kHz
// through the Nuked core, ten seconds an iteration.
void BM_RenderNineChannelSong(benchmark::State& state) {
  auto buffers = std::make_unique<nw::Song>();
  put_voice(buffers->song_header);
  for (int track = 0; track < 9; ++track)
    for (int row = 0; row < 64; row += 2)
      put_cell(buffers->pattern_store, 9, row, track, static_cast<uint8_t>(0x31 + (track + row) % 12), 1, 0x0,
               static_cast<uint8_t>(row % 8 == 0 ? 0x03 : 0x00));
  nw::PlayRequest request;
  request.channels = 9;
  request.tick_divisor = nw::default_timer_divisor;
  constexpr uint64_t frames = 48000 * 10;
  for (auto _ : state) {
    nw::AudioEngine engine(48000);
    nw::Sequencer seq;
    const nw::RenderedSong out = nw::render_song(engine, seq, buffers->pattern_store, buffers->song_header, request,
                                                 nw::RenderLimits{frames, false, 0});
    benchmark::DoNotOptimize(out.samples.data());
  }
  // Seconds of audio made per second of work.
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderNineChannelSong)->Unit(benchmark::kMillisecond);

}  // namespace
