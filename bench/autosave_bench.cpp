// What the autosave costs: making the copy of a full 18-track song (on the main thread, once a
// second at most while the user edits), handing it to the writer thread (all a frame waits for),
// and writing it whole (temporary file, fsync, rename; on the writer thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "files/recovery_format.h"
#include "platform/host/host_recovery_store.h"
#include "song/session.h"
#include "song/song.h"

namespace {

namespace fs = std::filesystem;

// Every byte of an 18-track SB Pro song's store in use: the largest copy there is.
std::unique_ptr<nw::Song> full_song() {
  auto song = std::make_unique<nw::Song>();
  nw::Session session;
  session.voices = 9;
  session.device_choice = 2;
  nw::start_song(*song, session, 3);
  nw::set_song_value(*song, nw::SongValue::pattern_count, song->max_patterns);
  for (size_t i = 0; i < song->pattern_store.bytes.size(); ++i)
    song->pattern_store.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return song;
}

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "nw-autosave-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const nw::RecoveryState session_values{2, 9, 12, 3, 5, 4, 0x0305, "SONG.NWT", "SONG"};

void BM_AutosaveMakeCopyFullSong(benchmark::State& state) {
  const auto song = full_song();
  size_t bytes = 0;
  for (auto _ : state) {
    nw::FileImage image = nw::write_recovery(*song, session_values);
    bytes = image.bytes.size();
    benchmark::DoNotOptimize(image.bytes.data());
  }
  state.counters["copy_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AutosaveMakeCopyFullSong)->Unit(benchmark::kMicrosecond);

// What the main loop pays per autosave: the copy made and handed over; the disk is the writer's.
void BM_AutosaveMainThreadFullSong(benchmark::State& state) {
  const auto song = full_song();
  Folder folder;
  nw::HostRecoveryStore store({.folder = folder.path.string(), .pid = 1, .own_thread = true, .write = {}});
  for (auto _ : state) {
    store.write_copy(nw::write_recovery(*song, session_values).bytes);
    state.PauseTiming();
    store.finish_writes();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutosaveMainThreadFullSong)->Unit(benchmark::kMicrosecond);

// The whole write, as the writer thread does it.
void BM_AutosaveWriteToDiskFullSong(benchmark::State& state) {
  const auto song = full_song();
  const auto bytes = nw::write_recovery(*song, session_values).bytes;
  Folder folder;
  nw::HostRecoveryStore store({.folder = folder.path.string(), .pid = 1, .own_thread = false, .write = {}});
  for (auto _ : state) store.write_copy(bytes);
}
BENCHMARK(BM_AutosaveWriteToDiskFullSong)->Unit(benchmark::kMillisecond);

}  // namespace
