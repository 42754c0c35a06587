// The batch renderer's peak memory for an hour of a nine-voice song (the render cap), in each
// output format. The render is run as its own process so its peak is its own: the audio goes to
// the file as it is made, so the peak should stay the same whatever the song's length.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nine_voice_song.h"

extern char** environ;

namespace {

constexpr int seconds = 3600;

// The child's peak resident set in kilobytes, or -1 when it could not run or failed.
long render_peak_kb(const std::filesystem::path& song, const std::filesystem::path& out) {
  std::vector<std::string> args = {std::string(NW_BINARY_DIR) + "/notewright", "--render", song.string(), "-o",
                                   out.string(), "--seconds", std::to_string(seconds)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void BM_RenderHourPeakMemory(benchmark::State& state, const std::string& extension) {
  const auto song = bench::nine_voice_song("notewright-bench-hour.nwt");
  const auto out = std::filesystem::temp_directory_path() / ("notewright-bench-hour" + extension);
  long peak_kb = 0;
  for (auto _ : state) {
    peak_kb = render_peak_kb(song, out);
    if (peak_kb < 0) state.SkipWithError("the render failed");
  }
  std::error_code ec;
  state.counters["peak_rss_MB"] = static_cast<double>(peak_kb) / 1024.0;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(out, ec)) / (1024.0 * 1024.0);
  std::filesystem::remove(out, ec);
  std::filesystem::remove(song, ec);
}
BENCHMARK_CAPTURE(BM_RenderHourPeakMemory, wav, std::string(".wav"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderHourPeakMemory, flac, std::string(".flac"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderHourPeakMemory, ogg, std::string(".ogg"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderHourPeakMemory, vgm, std::string(".vgm"))->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
