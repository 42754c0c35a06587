#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

extern "C" {
#include <adplug/nukedopl.h>
}

#include "platform/audio/audio_engine.h"

namespace {

// Nine channels keyed on with the default voice at different notes.
template <typename Write>
void key_on_nine_channels(Write write) {
  const uint8_t ops[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  for (int c = 0; c < 9; ++c) {
    const uint8_t op = ops[c];
    write(0x20 + op, 0x01);
    write(0x23 + op, 0x01);
    write(0x40 + op, 0x10);
    write(0x43 + op, 0x00);
    write(0x60 + op, 0xF0);
    write(0x63 + op, 0xF0);
    write(0x80 + op, 0x77);
    write(0x83 + op, 0x77);
    write(0xC0 + c, 0x00);
    const uint16_t word = static_cast<uint16_t>(0x1000 + 0x157 + 20 * c);
    write(0xA0 + c, word & 0xFF);
    write(0xB0 + c, (word >> 8) | 0x20);
  }
}

constexpr size_t frames_per_iteration = 4800;

void BM_BareNukedCore(benchmark::State& state) {
  opl3_chip chip;
  OPL3_Reset(&chip, 48000);
  key_on_nine_channels([&](int r, int v) { OPL3_WriteReg(&chip, static_cast<uint16_t>(r), static_cast<uint8_t>(v)); });
  std::vector<int16_t> out(frames_per_iteration * 2);
  for (auto _ : state) {
    for (size_t i = 0; i < frames_per_iteration; ++i) OPL3_GenerateResampled(&chip, &out[i * 2]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_BareNukedCore);

void BM_EngineNineChannels(benchmark::State& state) {
  nw::AudioEngine engine(48000);
  key_on_nine_channels([&](int r, int v) { engine.opl_write(static_cast<uint8_t>(r), static_cast<uint8_t>(v)); });
  std::vector<int16_t> out(frames_per_iteration * 2);
  for (auto _ : state) {
    engine.render(out.data(), frames_per_iteration);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_EngineNineChannels);

// The speaker alone, playing a high note (many band-limited edges per period of output).
void BM_EngineSpeaker(benchmark::State& state) {
  nw::AudioEngine engine(48000);
  engine.speaker_tone_mode();
  engine.speaker_divisor(0x012E);
  engine.speaker_on();
  std::vector<int16_t> out(frames_per_iteration * 2);
  for (auto _ : state) {
    engine.render(out.data(), frames_per_iteration);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_EngineSpeaker);

// A second of silence after nine notes have been released: the full core on a chip at rest, and
// the engine, which carries such a chip on by the cheap path (the same samples, see
// opl_at_rest_test). Their ratio is most of the idle program's audio cost.
template <typename Write>
void release_nine_channels(Write write) {
  for (int c = 0; c < 9; ++c) write(0xB0 + c, 0x11);
}

void BM_BareNukedCoreAtRest(benchmark::State& state) {
  opl3_chip chip;
  OPL3_Reset(&chip, 48000);
  auto write = [&](int r, int v) { OPL3_WriteReg(&chip, static_cast<uint16_t>(r), static_cast<uint8_t>(v)); };
  key_on_nine_channels(write);
  release_nine_channels(write);
  std::vector<int16_t> out(frames_per_iteration * 2);
  for (int i = 0; i < 48000; ++i) OPL3_GenerateResampled(&chip, &out[0]);  // the release dies away
  for (auto _ : state) {
    for (size_t i = 0; i < frames_per_iteration; ++i) OPL3_GenerateResampled(&chip, &out[i * 2]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_BareNukedCoreAtRest);

void BM_EngineAtRest(benchmark::State& state) {
  nw::AudioEngine engine(48000);
  auto write = [&](int r, int v) { engine.opl_write(static_cast<uint8_t>(r), static_cast<uint8_t>(v)); };
  key_on_nine_channels(write);
  release_nine_channels(write);
  std::vector<int16_t> out(48000 * 2);
  engine.render(out.data(), 48000);  // the release dies away
  for (auto _ : state) {
    engine.render(out.data(), frames_per_iteration);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_EngineAtRest);

// The engine as it starts: both chips have never sounded, so only their counters move (the idle
// program after start-up, and the right chip through a mono song).
void BM_EngineStill(benchmark::State& state) {
  nw::AudioEngine engine(48000);
  engine.set_opl_stereo(true);
  std::vector<int16_t> out(frames_per_iteration * 2);
  for (auto _ : state) {
    engine.render(out.data(), frames_per_iteration);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames_per_iteration));
}
BENCHMARK(BM_EngineStill);

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The engine's cost over the bare core, measured side by side: each iteration renders the same
// block with both, alternately, so load from other processes on the machine falls on both alike.
// Reported as overhead_percent (engine time / core time - 1).
void BM_EngineOverheadOverBareCore(benchmark::State& state) {
  opl3_chip chip;
  OPL3_Reset(&chip, 48000);
  key_on_nine_channels([&](int r, int v) { OPL3_WriteReg(&chip, static_cast<uint16_t>(r), static_cast<uint8_t>(v)); });
  nw::AudioEngine engine(48000);
  key_on_nine_channels([&](int r, int v) { engine.opl_write(static_cast<uint8_t>(r), static_cast<uint8_t>(v)); });
  std::vector<int16_t> core_out(frames_per_iteration * 2), engine_out(frames_per_iteration * 2);
  double core_seconds = 0, engine_seconds = 0;
  for (auto _ : state) {
    const double t0 = thread_cpu_seconds();
    for (size_t i = 0; i < frames_per_iteration; ++i) OPL3_GenerateResampled(&chip, &core_out[i * 2]);
    benchmark::DoNotOptimize(core_out.data());
    const double t1 = thread_cpu_seconds();
    engine.render(engine_out.data(), frames_per_iteration);
    benchmark::DoNotOptimize(engine_out.data());
    const double t2 = thread_cpu_seconds();
    core_seconds += t1 - t0;
    engine_seconds += t2 - t1;
  }
  state.counters["overhead_percent"] = (engine_seconds / core_seconds - 1.0) * 100.0;
  // Both made the same sound: the engine adds nothing and loses nothing. (The core's right output
  // trails its left by one of its own samples in OPL2 mode, so the left side is the one to compare;
  // the engine hears it on both sides.)
  bool same = true;
  for (size_t i = 0; i < core_out.size(); i += 2) same = same && core_out[i] == engine_out[i] && engine_out[i] == engine_out[i + 1];
  state.counters["same_output"] = same ? 1 : 0;
}
BENCHMARK(BM_EngineOverheadOverBareCore)->MinTime(2.0);

}  // namespace
