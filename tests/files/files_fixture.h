/*
 * Shared helpers for the file tests. They read and write raw bytes through standard streams, and
 * SongSnapshot records everything a loader may change so a test can prove a refused load left the
 * song untouched. FilesFixture gives each test a Program on a headless machine plus a new folder
 * made by mkdtemp. The folder is removed in TearDown, even after a test has made it read-only.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "song/session.h"

namespace nw::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes read_bytes(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty Bytes, never as an error.
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& file, const Bytes& bytes) {
  // The file is truncated first; a failed write is not reported, so callers read the file back
  // when it matters.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Everything a loader may change: both stores and the song variables.
struct SongSnapshot {
  Bytes pattern_store, song_header;
  Song song;
  Session session;
  // Take the snapshot after the test has set the song up and before the call under test; the
  // stores are copied byte by byte and Song and Session by value.
  explicit SongSnapshot(Program& p)
      : pattern_store(p.song.pattern_store.bytes.begin(), p.song.pattern_store.bytes.end()),
        song_header(p.song.song_header.bytes.begin(), p.song.song_header.bytes.end()),
        song(p.song),
        session(p.session) {}
  void expect_same_as(Program& p) const {
    // Compared over the snapshot's length from the start of each live store, so each store must
    // still be at least that long.
    EXPECT_TRUE(std::equal(pattern_store.begin(), pattern_store.end(), p.song.pattern_store.bytes.begin()))
        << "PatternStore changed";
    EXPECT_TRUE(std::equal(song_header.begin(), song_header.end(), p.song.song_header.bytes.begin()))
        << "SongHeader changed";
    const Song& s = p.song;
    EXPECT_EQ(s.active_device, song.active_device);
    EXPECT_EQ(p.session.device_choice, session.device_choice);
    EXPECT_EQ(p.session.voices, session.voices);
    EXPECT_EQ(s.tracks, song.tracks);
    EXPECT_EQ(s.max_patterns, song.max_patterns);
    EXPECT_EQ(s.pattern_count, song.pattern_count);
    EXPECT_EQ(s.song_length, song.song_length);
    EXPECT_EQ(p.session.position, session.position);
    EXPECT_EQ(s.restart_position, song.restart_position);
    EXPECT_EQ(s.timer_divisor, song.timer_divisor);
    EXPECT_EQ(p.session.marked_track, session.marked_track);
  }
};

// A program on the headless machine and a fresh folder of its own for files.
struct FilesFixture : ::testing::Test {
  HeadlessMachine machine;
  Program program{machine.machine()};
  std::filesystem::path dir;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nwfiles-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so each test gets a
    // folder no other test or run shares.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Owner rights are added back first, so remove_all can enter a folder a test left read-only;
    // the error_code forms keep cleanup from throwing.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // A reference to the live status message: tests clear program.status_message before a call and
  // read it back here.
  const std::string& status() const { return program.status_message; }

  // A song opened with the device buttons: `voices` voices on `device_choice`, device button `device`.
  void open_song(int voices, int device_choice = 1, int device = 2) {
    // Set on the session before start_song, which is passed that session together with the device
    // button.
    program.session.voices = voices;
    program.session.device_choice = device_choice;
    start_song(program.song, program.session, device);
  }
  // Deterministic non-zero bytes over a region, different for each seed.
  static void fill_pattern(Buffer& buffer, size_t from, size_t count, uint32_t seed) {
    // The seed is multiplied first so that neighbouring seeds start far apart. Each byte is then
    // the top 8 bits of a linear congruential step.
    uint32_t x = seed * 2654435761u + 12345;
    for (size_t i = 0; i < count; ++i) {
      x = x * 1664525u + 1013904223u;
      // The index is masked to 16 bits, so a region running past 65535 wraps to the start of the
      // 64 KiB buffer.
      buffer.bytes[(from + i) & 0xFFFF] = static_cast<uint8_t>(x >> 24);
    }
  }
};

}  // namespace nw::testing
