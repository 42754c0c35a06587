// What undo costs: the memory a step keeps, and the time to undo and redo it, on a full 18-track
// song (14 patterns, every byte of the store in use).
#include <benchmark/benchmark.h>

#include <memory>

#include "song/session.h"
#include "song/song.h"
#include "song/song_history.h"
#include "song/song_layout.h"

namespace {

struct FullSong {
  std::unique_ptr<nw::Song> song = std::make_unique<nw::Song>();
  nw::Session session;
  nw::SongHistory history;
  FullSong() {
    session.voices = 9;
    session.device_choice = 2;
    nw::start_song(*song, session, 3);
    song->pattern_count = song->max_patterns;
    for (size_t i = 0; i < song->pattern_store.bytes.size(); ++i)
      song->pattern_store.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    song->watcher = &history;
  }
  // One typed note: the note and instrument bytes of a cell, as the pattern editor writes them.
  void type_note(int n) {
    history.open_step("NOTE", nw::EditPlace{nw::EditPlace::Kind::cell, n % 14, n % 64, n % 18, 0});
    const uint16_t at = nw::cell_offset(18, n % 14, n % 64, n % 18);
    nw::set_store_byte(*song, nw::SongStore::pattern_store, at, static_cast<uint8_t>(0x41 + n % 12));
    nw::set_store_byte(*song, nw::SongStore::pattern_store, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(n / 64));
    history.close_step();
  }
};

void BM_HistoryBytesPerTypedNote(benchmark::State& state) {
  FullSong s;
  int n = 0;
  for (auto _ : state) s.type_note(n++);
  state.counters["bytes_per_step"] = static_cast<double>(s.history.bytes()) / static_cast<double>(s.history.steps());
  state.counters["steps_kept"] = static_cast<double>(s.history.steps());
}
BENCHMARK(BM_HistoryBytesPerTypedNote);

void BM_HistoryBytesForNumPattDownOverAFullStore(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FullSong s;
    state.ResumeTiming();
    s.history.open_step("NUM PATT", {});
    nw::pattern_count_down(s.session, *s.song);
    s.history.close_step();
    state.counters["bytes_per_step"] = static_cast<double>(s.history.bytes());
  }
}
BENCHMARK(BM_HistoryBytesForNumPattDownOverAFullStore)->Unit(benchmark::kMicrosecond);

// Undo and redo of the last step with ten thousand steps kept before it.
void undo_redo(benchmark::State& state, bool num_patt) {
  FullSong s;
  for (int n = 0; n < 10000; ++n) s.type_note(n);
  if (num_patt) {
    s.history.open_step("NUM PATT", {});
    nw::pattern_count_down(s.session, *s.song);
    s.history.close_step();
  }
  for (auto _ : state) {
    s.history.undo(*s.song);
    s.history.redo(*s.song);
  }
  state.counters["steps_kept"] = static_cast<double>(s.history.steps());
}
void BM_UndoRedoTypedNoteOnAFullSong(benchmark::State& state) { undo_redo(state, false); }
void BM_UndoRedoNumPattDownOnAFullSong(benchmark::State& state) { undo_redo(state, true); }
BENCHMARK(BM_UndoRedoTypedNoteOnAFullSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoNumPattDownOnAFullSong)->Unit(benchmark::kMicrosecond);

}  // namespace
