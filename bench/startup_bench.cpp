#include <benchmark/benchmark.h>

#include <vector>

#include "files/picture_block.h"
#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "shell/startup.h"

namespace {

// The whole start-up on the headless machine: the picture file read and both pictures unpacked,
// the palette loaded and the bars drained (the 32 retraces cost no real time here; on the real
// display they are the half second of the opening animation).
void BM_Startup(benchmark::State& state) {
  for (auto _ : state) {
    nw::HeadlessMachine machine;
    nw::Program program(machine.machine());
    const nw::StartupResult result = nw::run_startup(program);
    if (!result.ok) state.SkipWithError(result.problem.c_str());
    benchmark::DoNotOptimize(program.screen()[0]);
  }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// Unpacking one 64000-byte picture, the start-up's main work.
void BM_UnpackPicture(benchmark::State& state) {
  std::vector<uint8_t> pixels(nw::picture_bytes);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i % 320) / 12 + (i / 3200));
  std::vector<uint8_t> packed = nw::pack_run_length(pixels);
  packed.insert(packed.end(), nw::kpict_tag.begin(), nw::kpict_tag.end());
  auto staging = std::make_unique<nw::Buffer>();
  std::copy(packed.begin(), packed.end(), staging->bytes.begin());
  auto picture = std::make_unique<nw::Buffer>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(nw::unpack_picture(*staging, static_cast<uint32_t>(packed.size()), *picture));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * nw::picture_bytes);
}
BENCHMARK(BM_UnpackPicture);

}  // namespace
