/*
 * Finds the instruments that notes of played positions strike but that have no FM voice, and words
 * a STATUS notice about them.
 */
#include "song/song_voices.h"

#include <array>

#include "song/song_layout.h"

namespace nw {

SilentInstruments silent_instruments(const Song& song) {
  std::array<bool, 256> used{};
  // Each played position is scanned, so a pattern that appears twice in the order is scanned
  // twice; `used` still records each instrument once.
  for (int position = 0; position < song.song_length; ++position) {
    const int pattern = order_entry(song.song_header, position);
    for (int r = 0; r < rows_per_pattern; ++r)
      for (int t = 0; t < song.tracks; ++t) {
        const uint16_t at = cell_offset(song.tracks, pattern, r, t);
        const uint8_t instrument = song.pattern_store.at(static_cast<uint16_t>(at + cell_instrument));
        if (song.pattern_store.at(at) != 0 && instrument != 0) used[instrument] = true;
      }
  }
  SilentInstruments count;
  for (int k = 1; k < 256; ++k) {
    if (!used[k]) continue;
    ++count.used;
    const bool has_record = k <= instrument_count;
    // Instruments 65..255 have no record and always count as silent. A record counts as voiced
    // only when its byte 0 is 2.
    if (has_record && song.song_header.at(instrument_record_offset(k)) == fm_voice_type) continue;
    ++count.silent;
    if (has_record) count.silent_records.push_back(k);
  }
  return count;
}

std::string silent_instruments_notice(const Song& song) {
  // A speaker song plays every instrument alike: a voice matters only on the FM chip.
  if (song.active_device < 2) return {};
  const SilentInstruments count = silent_instruments(song);
  if (count.silent == 0) return {};
  const std::string n = std::to_string(count.silent);
  return n + (count.silent == 1 ? " INSTRUMENT HAS" : " INSTRUMENTS HAVE") + " NO VOICE - V GIVES THEM VOICES";
}

}  // namespace nw
