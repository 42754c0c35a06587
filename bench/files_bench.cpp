/*
 * Times loading a module and saving and loading a full native song through the program's own file
 * functions on a headless machine. Each benchmark gets its own temporary folder from BenchFolder,
 * which removes it when the benchmark returns. The module is built in memory and written to disk
 * once before timing, and the native song is saved once before the load loop, so every timed load
 * reads the same file.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/song_io.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace {

// A folder of its own for the files a benchmark writes, removed when it ends.
struct BenchFolder {
  std::filesystem::path dir;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nwbench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so the folder's real name is read back
    // from pattern on the next line.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();  // nowhere to write: no figures
    dir = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

// A module with every order entry in use up to pattern 63 and every cell holding a note, an
// instrument and an effect, so that no conversion takes a short cut.
std::vector<uint8_t> full_module() {
  // A 1084-byte header followed by 64 patterns of 1024 bytes each (64 rows of 4 channels of 4-byte
  // cells); byte 950 holds the song length and 952 on the order list.
  std::vector<uint8_t> bytes(1084 + 64 * 1024, 0);
  bytes[950] = 64;
  for (int i = 0; i < 64; ++i) bytes[952 + i] = static_cast<uint8_t>(i);
  bytes[1080] = 'M', bytes[1081] = '.', bytes[1082] = 'K', bytes[1083] = '.';
  const uint16_t periods[] = {1712, 856, 428, 214, 107, 57, 302, 300};
  // 64 * 256 cells: 256 cells per pattern. For c = 17 the period is 856 (0x358) and the instrument
  // 18 (0x12), giving cell bytes 0x13, 0x58, 0x21, 119.
  for (size_t c = 0; c < 64 * 256; ++c) {
    uint8_t* cell = &bytes[1084 + 4 * c];
    const uint16_t period = periods[c % 8];
    const uint8_t instrument = static_cast<uint8_t>(c % 31 + 1);
    cell[0] = static_cast<uint8_t>((instrument & 0xF0) | period >> 8);
    cell[1] = static_cast<uint8_t>(period);
    cell[2] = static_cast<uint8_t>((instrument & 0x0F) << 4 | (c % 16));
    cell[3] = static_cast<uint8_t>(c * 7);
  }
  return bytes;
}

void BM_LoadModule64Patterns(benchmark::State& state) {
  BenchFolder folder;
  const std::vector<uint8_t> module = full_module();
  std::ofstream(folder.path("FULL.MOD"), std::ios::binary)
      .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  nw::HeadlessMachine machine;
  nw::Program program(machine.machine());
  for (auto _ : state) {
    // A failed load marks the whole run as an error instead of timing a short cut.
    if (!nw::load_module(program, folder.path("FULL.MOD"))) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(program.song.pattern_store.bytes.data());
  }
  // Throughput is counted as the module file's size per load.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(module.size()));
}
BENCHMARK(BM_LoadModule64Patterns)->Unit(benchmark::kMicrosecond);

// A 4-track song of 64 patterns: the whole 64 KB store in one file.
void open_full_song(nw::Program& program) {
  program.session.voices = 4;
  program.session.device_choice = 1;
  nw::start_song(program.song, program.session, 2);
  program.song.pattern_count = 64;
  program.song.song_length = 256;
  // Every byte of the 64 KB store is set, truncating i * 13 to 8 bits, so the save writes the
  // whole store.
  for (size_t i = 0; i < 65536; ++i) program.song.pattern_store.bytes[i] = static_cast<uint8_t>(i * 13);
}

void BM_SaveFullNwt(benchmark::State& state) {
  BenchFolder folder;
  nw::HeadlessMachine machine;
  nw::Program program(machine.machine());
  open_full_song(program);
  for (auto _ : state)
    if (!nw::save_song(program, folder.path("FULL.NWT"))) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveFullNwt)->Unit(benchmark::kMicrosecond);

void BM_LoadFullNwt(benchmark::State& state) {
  BenchFolder folder;
  nw::HeadlessMachine machine;
  nw::Program program(machine.machine());
  open_full_song(program);
  if (!nw::save_song(program, folder.path("FULL.NWT"))) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!nw::load_song(program, folder.path("FULL.NWT"))) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(program.song.pattern_store.bytes.data());
  }
}
BENCHMARK(BM_LoadFullNwt)->Unit(benchmark::kMicrosecond);

}  // namespace
