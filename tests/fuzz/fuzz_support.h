#pragma once
// What the fuzz targets share: a file service that serves the fuzzer's bytes as a file, a program
// over the headless machine that lives for the whole run, and the checks every loader must pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/headless/headless_machine.h"
#include "platform/keyboard.h"
#include "files/error_report.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "files/song_parse.h"
#include "song/session.h"

namespace nw::fuzz {

// A failed check ends the run with a message; libFuzzer keeps the input as a crash.
#define NW_FUZZ_CHECK(condition)                                                      \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

// DOS file services over files held in memory: the loaders read the fuzzer's bytes without a disk
// in between, so an input runs in microseconds and the same input always runs the same way.
class MemoryFiles final : public DosFiles {
 public:
  std::map<std::string, std::vector<uint8_t>> files;

  FileResult open(const std::string& name) override {
    if (!files.count(name)) return {0, error::file_not_found};
    return adopt(name);
  }
  FileResult create(const std::string& name) override {
    files[name].clear();
    return adopt(name);
  }
  FileResult read(int handle, uint8_t* target, size_t count) override {
    Open* h = find(handle);
    if (!h) return {0, error::bad_file_number};
    const std::vector<uint8_t>& bytes = files[h->name];
    const size_t from = std::min(h->position, bytes.size());
    const size_t n = std::min(count, bytes.size() - from);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), n, target);
    h->position = from + n;
    return {static_cast<int32_t>(n), 0};
  }
  FileResult write(int handle, const uint8_t* source, size_t count) override {
    Open* h = find(handle);
    if (!h) return {0, error::bad_file_number};
    std::vector<uint8_t>& bytes = files[h->name];
    if (count == 0) {
      bytes.resize(h->position);
      return {0, 0};
    }
    if (bytes.size() < h->position + count) bytes.resize(h->position + count);
    std::copy_n(source, count, bytes.begin() + static_cast<std::ptrdiff_t>(h->position));
    h->position += count;
    return {static_cast<int32_t>(count), 0};
  }
  FileResult seek(int handle, uint32_t position) override {
    Open* h = find(handle);
    if (!h) return {0, error::bad_file_number};
    h->position = position;
    return {static_cast<int32_t>(position), 0};
  }
  FileResult close(int handle) override { return handles_.erase(handle) ? FileResult{} : FileResult{0, error::bad_file_number}; }
  FileResult remove(const std::string& name) override {
    return files.erase(name) ? FileResult{} : FileResult{0, error::file_not_found};
  }
  FileResult rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return {0, error::file_not_found};
    std::vector<uint8_t> bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return {};
  }
  FileResult length(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) return {0, error::file_not_found};
    return {static_cast<int32_t>(it->second.size()), 0};
  }
  std::string resolve_name(const std::string& name) override { return name; }
  std::vector<DirEntry> list_directory() override { return {}; }
  FileResult change_directory(const std::string&) override { return {0, error::path_not_found}; }
  FileResult select_drive(int) override { return {0, error::disk_not_ready}; }
  std::string current_directory() override { return "/"; }

  int open_handles() const { return static_cast<int>(handles_.size()); }

 private:
  struct Open {
    std::string name;
    size_t position = 0;
  };
  FileResult adopt(const std::string& name) {
    int handle = 5;
    while (handles_.count(handle)) ++handle;
    handles_[handle] = Open{name, 0};
    return {handle, 0};
  }
  Open* find(int handle) {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : &it->second;
  }
  std::map<int, Open> handles_;
};

// A user who answers every box with OK at once (the module loader asks before it refuses a file).
class AnswerOk final : public Keyboard {
 public:
  std::string read_key() override { return "O"; }
  int set_typematic() override { return 0; }
};

// One program for the whole fuzzing run (building the machine per input would cost more than the
// loaders themselves); each input first puts the song back into a known state.
struct FuzzRig {
  HeadlessMachine headless;
  MemoryFiles files;
  AnswerOk keyboard;
  Program program{Machine{headless, keyboard, headless, headless.engine(), files}};

  // The headless machine ends a program that idles too long with an empty script; here every
  // box answers at once, and a run asks tens of thousands of them.
  FuzzRig() { headless.set_run_out_frames(uint64_t{1} << 40); }

  static FuzzRig& get() {
    static FuzzRig* rig = new FuzzRig;  // never destroyed: libFuzzer exits without unwinding
    return *rig;
  }

  // A song that is open with non-zero bytes everywhere, so a loader that writes a byte it should
  // not have shows up in the comparison.
  void reset_song(int tracks, int device) {
    Song& s = program.song;
    Song empty;
    replace_song(s, empty);
    program.session = Session{};
    program.session.voices = device == 3 ? (tracks + 1) / 2 : tracks;
    program.session.device_choice = device - 1;
    start_song(s, program.session, device);
    set_song_value(s, SongValue::tracks, tracks);
    s.pattern_count = std::min(3, s.max_patterns);
    s.song_length = 5;
    s.restart_position = 2;
    program.session.position = 1;
    program.session.marked_track = 0;
    uint32_t x = 0x9E3779B9u;
    for (Buffer* b : {&program.song.pattern_store, &program.song.song_header})
      for (uint8_t& byte : b->bytes) {
        x = x * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(x >> 24);
      }
    files.files.clear();
  }
};

// What every loaded song must be: values the panel, the editors and the players can hold.
inline void check_song_is_sound(const Song& s) {
  NW_FUZZ_CHECK(s.active_device >= 1 && s.active_device <= 3);
  NW_FUZZ_CHECK(s.tracks >= 1 && s.tracks <= 18);
  NW_FUZZ_CHECK(s.max_patterns == max_patterns_for(s.tracks));
  NW_FUZZ_CHECK(s.pattern_count >= 1 && s.pattern_count <= s.max_patterns);
  NW_FUZZ_CHECK(s.song_length >= 1 && s.song_length <= 256);
  NW_FUZZ_CHECK(s.restart_position >= 0 && s.restart_position < s.song_length);
}

// A parsed song written again and read back is the same song: the parser and the writer agree on
// every byte the file carries.
template <typename Write, typename Parse>
void check_round_trip(const Song& song, Write write, Parse parse) {
  const auto bytes = write(song);
  static Song* read_back = new Song;  // never destroyed: libFuzzer exits without unwinding
  NW_FUZZ_CHECK(parse(std::span<const uint8_t>(bytes.data(), bytes.size()), *read_back).loaded);
  const Song& s = *read_back;
  NW_FUZZ_CHECK(s.active_device == song.active_device && s.tracks == song.tracks &&
                s.pattern_count == song.pattern_count && s.song_length == song.song_length &&
                s.restart_position == song.restart_position && s.timer_divisor == song.timer_divisor);
  NW_FUZZ_CHECK(s.pattern_store.bytes == song.pattern_store.bytes && s.song_header.bytes == song.song_header.bytes);
}

}  // namespace nw::fuzz
