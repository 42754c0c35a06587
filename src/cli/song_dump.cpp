/*
 * Turns the open song into diffable text: dump_song reads the name, order list and instrument
 * records from the song header buffer, counts and timer from Song, and cells from the pattern
 * store, each formatted by cell_text.
 */
#include "cli/song_dump.h"

#include <cstdio>

#include "playback/note_tables.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// Zero-padded upper-case hex; a wider value keeps all its digits, so hex(0x1F, 1) gives "1F".
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Positions, patterns and rows are decimal, as the panel and the pattern editor show them.
std::string decimal(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", digits, value);
  return text;
}

// Any device number other than 1..3, 0 included, prints as "none".
const char* device_name(int device) {
  switch (device) {
    case 1: return "SPK (PC speaker)";
    case 2: return "ADL (AdLib)";
    case 3: return "SBP (Sound Blaster Pro)";
    default: return "none";
  }
}

}  // namespace

std::string cell_text(uint8_t note, uint8_t instrument, uint8_t effect, uint8_t parameter) {
  std::string text;
  if (note == 0) {
    text = "---";
  } else {
    const int semitone = note & 15;
    text = semitone <= 12 ? note_names[semitone] : "??";
    text += hex(note >> 4, 1);
  }
  text += ' ';
  // Instruments below 16 get a leading space: 5 shows as " 5", 0x1F as "1F".
  text += instrument > 15 ? hex(instrument, 2) : " " + hex(instrument, 1);
  text += ' ';
  // Only the effect's low nibble shows: effect 0x1F with parameter 2 gives "F02".
  text += hex(effect & 15, 1) + hex(parameter, 2);
  return text;
}

std::string dump_song(Program& program) {
  const Song& s = program.song;
  const Buffer& header = program.song_header();
  std::string out;
  out += "NAME     \"" + read_name_field(header, song_name_offset) + "\"\n";
  out += "DEVICE   " + std::string(device_name(s.active_device)) + "\n";
  out += "TRACKS   " + std::to_string(s.tracks) + "\n";
  out += "PATTERNS " + std::to_string(s.pattern_count) + "\n";
  out += "LENGTH   " + std::to_string(s.song_length) + "\n";
  out += "RESTART  " + std::to_string(s.restart_position) + "\n";
  char speed[64];
  // SPEED is the divisor's top three hex digits; the rate is 1193182 Hz over the divisor, 0
  // counting as 65536: divisor 0x2E9C (11932) shows SPEED 2E9 and 100.00 ticks per second.
  std::snprintf(speed, sizeof speed, "SPEED    %03X (timer divisor %04X, %.2f ticks per second)\n",
                s.timer_divisor >> 4, s.timer_divisor, 1193182.0 / (s.timer_divisor == 0 ? 65536 : s.timer_divisor));
  out += speed;
  out += "ORDER   ";
  for (int p = 0; p < s.song_length; ++p) out += " " + decimal(order_entry(header, p), 3);
  out += "\n";
  for (int k = 1; k <= instrument_count; ++k) {
    const std::string name = read_name_field(header, instrument_name_offset(k));
    const uint16_t record = instrument_record_offset(k);
    // An instrument is skipped only with neither a name nor the FM voice type in its record's
    // first byte; the VOICE bytes start at that type byte.
    const bool voice = header.at(record) == fm_voice_type;
    if (name.empty() && !voice) continue;
    out += "INSTRUMENT " + hex(k, 2) + " \"" + name + "\"";
    if (voice) {
      out += " VOICE";
      for (int b = 0; b < fm_voice_size; ++b) out += " " + hex(header.at(static_cast<uint16_t>(record + b)), 2);
    }
    out += "\n";
  }
  for (int p = 0; p < s.pattern_count; ++p) {
    out += "PATTERN " + decimal(p, 3) + "\n";
    for (int r = 0; r < rows_per_pattern; ++r) {
      out += decimal(r, 2);
      for (int t = 0; t < s.tracks; ++t) {
        const uint16_t at = cell_offset(s.tracks, p, r, t);
        const Buffer& store = program.pattern_store();
        out += " | " + cell_text(store.at(at), store.at(static_cast<uint16_t>(at + 1)),
                                 store.at(static_cast<uint16_t>(at + 2)), store.at(static_cast<uint16_t>(at + 3)));
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace nw
