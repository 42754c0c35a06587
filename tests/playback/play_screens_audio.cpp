/*
 * Measures a rendered recording of a played song and checks it against typed_song.
 * measure_played_song keeps the last loud stretch before a pause and marks an onset wherever sound
 * turns loud after 10 ms of quiet. It also estimates the first note's pitch. check_played_song
 * compares onset count, onset timing and that pitch with the typed notes, returning one message
 * per problem.
 */
#include "play_screens_audio.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_measure.h"
#include "playback/note_tables.h"

namespace nw::test {
namespace {

constexpr double opl_native_hz = 49716.0;

// The chip's tone for a block/F-number word: F-number x 2^block x 49716 / 2^20.
double fm_pitch_hz(uint16_t word) {
  // Example: fm_value(0x01) = 0x0157 is block 0 with F-number 343, about 16.26 Hz.
  const int block = (word >> 10) & 7;
  const int f_number = word & 0x3FF;
  return opl_native_hz * f_number * std::ldexp(1.0, block) / std::ldexp(1.0, 20);
}

}  // namespace

PlayedSong measure_played_song(const std::vector<double>& x, double sample_rate, double pause_seconds) {
  PlayedSong song;
  double loudest = 0;
  for (const double v : x) loudest = std::max(loudest, std::abs(v));
  if (loudest == 0) return song;
  // Samples at or below 2% of the peak count as quiet: with a peak of 10000, anything up to 200.
  const double quiet = 0.02 * loudest;
  const auto loud = [&](size_t i) { return std::abs(x[i]) > quiet; };

  size_t end = x.size();
  while (end > 0 && !loud(end - 1)) --end;
  if (end == 0) return song;
  song.end = end - 1;
  // Back to the last pause: the song starts with the first loud sample after it.
  const auto pause = static_cast<size_t>(pause_seconds * sample_rate);
  size_t start = song.end, quiet_run = 0;
  // Counts i down from end to 0 without wrapping the unsigned index. Loud samples move start back,
  // and pause quiet samples in a row stop the walk.
  for (size_t i = song.end + 1; i-- > 0;) {
    if (loud(i)) {
      start = i;
      quiet_run = 0;
    } else if (++quiet_run >= pause) {
      break;
    }
  }
  song.start = start;

  // A note starts where the sound turns loud after at least 10 ms of quiet.
  const auto gap = static_cast<size_t>(0.010 * sample_rate);
  // Starting the run at gap makes the song's first loud sample an onset. At 48000 Hz, gap is 480
  // samples.
  quiet_run = gap;
  for (size_t i = song.start; i <= song.end; ++i) {
    if (!loud(i)) {
      ++quiet_run;
      continue;
    }
    if (quiet_run >= gap) song.onsets.push_back(i);
    quiet_run = 0;
  }
  if (song.onsets.size() >= 2) {
    // The first note alone, a little inside its start and its end.
    const auto margin = static_cast<size_t>(0.005 * sample_rate);
    // The first note ends at its last loud sample before the second onset and is trimmed 240
    // samples (at 48000 Hz) at each end. With fewer than two onsets, or too short a note, no pitch
    // is measured.
    size_t to = song.onsets[1];
    while (to > song.onsets[0] && !loud(to - 1)) --to;
    if (to > song.onsets[0] + 2 * margin) {
      const std::vector<double> note(x.begin() + static_cast<long>(song.onsets[0] + margin),
                                     x.begin() + static_cast<long>(to - margin));
      song.first_pitch_hz = pitch_hz(note, sample_rate, 60, 2000);
    }
  }
  return song;
}

std::vector<std::string> check_played_song(const PlayedSong& song, double sample_rate, int ticks_per_row,
                                           uint16_t timer_divisor, size_t tolerance_frames) {
  std::vector<std::string> problems;
  std::vector<int> note_rows;
  for (const TypedCell& c : typed_song)
    if (c.note != 0) note_rows.push_back(c.row);
  // Onsets are paired with noted rows by position, so a different count stops the check here.
  if (song.onsets.size() != note_rows.size()) {
    std::ostringstream s;
    s << "heard " << song.onsets.size() << " note starts, expected " << note_rows.size();
    problems.push_back(s.str());
    return problems;
  }
  const double divisor = timer_divisor == 0 ? 65536.0 : timer_divisor;
  for (size_t k = 0; k < note_rows.size(); ++k) {
    // The first onset stands for row 0. Row r comes r × ticks_per_row timer periods later, each
    // lasting divisor / pit_clock_hz seconds.
    const double expected = static_cast<double>(song.onsets[0]) +
                            note_rows[k] * ticks_per_row * divisor * sample_rate / pit_clock_hz;
    const double off = static_cast<double>(song.onsets[k]) - expected;
    if (std::abs(off) > static_cast<double>(tolerance_frames)) {
      std::ostringstream s;
      s << "the note of row " << note_rows[k] << " starts " << off << " frames away from its row time";
      problems.push_back(s.str());
    }
  }
  const double expected_hz = fm_pitch_hz(fm_value(typed_song[0].note));
  // The first pitch must lie within 0.5% of the chip's tone for the first typed note's FM word.
  if (std::abs(song.first_pitch_hz - expected_hz) > 0.005 * expected_hz) {
    std::ostringstream s;
    s << "the first note sounds at " << song.first_pitch_hz << " Hz, expected " << expected_hz << " Hz";
    problems.push_back(s.str());
  }
  return problems;
}

}  // namespace nw::test
