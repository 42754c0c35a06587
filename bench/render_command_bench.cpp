// The batch renderer on a nine-voice song of three minutes, against the bare OPL core making the
// same number of samples: the difference is what the program costs beyond the emulator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

extern "C" {
#include <adplug/nukedopl.h>
}

#include "cli/command_line.h"
#include "nine_voice_song.h"

namespace {

// The length of audio each iteration of both benchmarks makes, and the figure x_realtime
// multiplies by.
constexpr int seconds = 180;
constexpr uint32_t rate = 48000;

void BM_RenderCommandThreeMinutesNineVoices(benchmark::State& state) {
  const auto song = bench::nine_voice_song("notewright-bench-nine.nwt");
  const auto wav = std::filesystem::temp_directory_path() / "notewright-bench-nine.wav";
  nw::CommandLine command = nw::parse_command_line(
      {"--render", song.string(), "-o", wav.string(), "--seconds", std::to_string(seconds)});
  // The command is parsed once, so the timed part is the render and the file written.
  for (auto _ : state) benchmark::DoNotOptimize(nw::run_batch_command(command));
  std::filesystem::remove(wav);
  std::filesystem::remove(song);
  // As a rate, iterations times 180 seconds of audio is divided by the time spent: seconds of song
  // made per second of work.
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * seconds,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderCommandThreeMinutesNineVoices)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareCoreThreeMinutesNineVoices(benchmark::State& state) {
  // 180 s at 48000 frames of two 16-bit samples: 17,280,000 values, the same number the renderer
  // makes.
  std::vector<int16_t> out(static_cast<size_t>(seconds) * rate * 2);
  for (auto _ : state) {
    // The chip is reset inside the loop so each iteration starts from the same state.
    opl3_chip chip;
    OPL3_Reset(&chip, rate);
    const uint8_t ops[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
    for (int c = 0; c < 9; ++c) {
      OPL3_WriteReg(&chip, 0x60 + ops[c], 0xF0);
      OPL3_WriteReg(&chip, 0x63 + ops[c], 0xF0);
      OPL3_WriteReg(&chip, 0xA0 + c, 0x41);
      // 0x32 sets the 0x20 key-on bit with a block of 4, so all nine channels sound for the whole
      // render.
      OPL3_WriteReg(&chip, 0xB0 + c, 0x32);
    }
    for (size_t i = 0; i < out.size() / 2; ++i) OPL3_GenerateResampled(&chip, &out[i * 2]);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * seconds,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareCoreThreeMinutesNineVoices)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
