#include "files/mod_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "files/file_texts.h"
#include "playback/note_tables.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr int module_title_size = 20;
constexpr int sample_record_size = 30;
constexpr int module_length_offset = 950;
constexpr int module_restart_offset = 951;
constexpr int module_order_offset = 952;
constexpr int module_order_entries = 128;
constexpr int module_channels = 4;
constexpr std::string_view too_many_patterns = "ERROR: MODULE HAS MORE THAN 64 PATTERNS!";
constexpr std::string_view module_cut_short = "WARNING: MODULE IS CUT SHORT, MISSING NOTES LEFT EMPTY!";

// Own effect numbers (what the sequencer understands).
enum OwnEffect : uint8_t {
  own_none = 0, own_slide_up = 3, own_slide_down = 4, own_set_volume = 5, own_retrigger = 10,
  own_key_speed = 11, own_filter = 14, own_control = 15
};

template <size_t N>
bool listed(const std::array<uint8_t, N>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::pair<uint8_t, uint8_t> convert_effect(int effect, uint8_t x) {
  if (listed(dropped_mod_effects, effect)) return {own_none, 0};
  switch (effect) {
    case 0x0: return {own_none, x};  // arpeggio keeps its two offsets
    case 0x1: return {own_slide_up, static_cast<uint8_t>((x & 63) * 8)};
    case 0x2: return {own_slide_down, static_cast<uint8_t>((x & 63) * 8)};
    case 0xB: return {own_control, 1};  // a position jump becomes "next pattern"
    case 0xC:  // a louder module volume is a smaller attenuation; volume 0 stops the instrument
      return x == 0 ? std::pair<uint8_t, uint8_t>{own_control, 2}
                    : std::pair<uint8_t, uint8_t>{own_set_volume, static_cast<uint8_t>((63 - (x & 63)) / 4)};
    case 0xD: return {own_control, 1};
    case 0xE: {
      const int sub = x >> 4;
      if (listed(dropped_mod_extended_effects, sub)) return {own_none, 0};
      switch (sub) {
        case 0x0: return {own_filter, 1};
        case 0x1: return {own_slide_up, static_cast<uint8_t>(x & 15)};
        case 0x2: return {own_slide_down, static_cast<uint8_t>(x & 15)};
        case 0x9: return {own_retrigger, static_cast<uint8_t>(x & 15)};
        default: return {own_control, 2};  // 0xC: note cut
      }
    }
    default:  // 0xF: speeds up to 31 become key speeds, tempos above are dropped
      return x > 31 ? std::pair<uint8_t, uint8_t>{own_none, 0}
                    : std::pair<uint8_t, uint8_t>{own_key_speed, static_cast<uint8_t>(x + x / 2)};
  }
}

// Every 12-bit period to its note, the first table entry winning as in a search from octave 0, C.
using PeriodNotes = std::array<uint8_t, 4096>;
void build_period_notes(PeriodNotes& notes) {
  notes.fill(0);
  for (int o = 4; o >= 0; --o)
    for (int s = 11; s >= 0; --s) notes[period_table[o][s]] = static_cast<uint8_t>(o * 16 + s + 1);
}

ModuleCell convert_cell(const PeriodNotes& notes, const uint8_t* b) {
  const auto [effect, parameter] = convert_effect(b[2] & 0x0F, b[3]);
  return ModuleCell{notes[(b[0] & 0x0F) << 8 | b[1]], static_cast<uint8_t>((b[0] & 0xF0) | b[2] >> 4), effect,
                    parameter};
}

// The module's header, zero bytes where the file ends before it.
using ModuleHeader = std::array<uint8_t, module_header_size>;
ModuleHeader header_of(std::span<const uint8_t> file) {
  ModuleHeader header{};
  std::copy_n(file.begin(), std::min<size_t>(file.size(), module_header_size), header.begin());
  return header;
}

const uint8_t* sample_name(const ModuleHeader& header, int k) {
  return header.data() + module_title_size + sample_record_size * (k - 1);
}

}  // namespace

ModuleCell convert_module_cell(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  PeriodNotes notes;
  build_period_notes(notes);
  const uint8_t b[4] = {b0, b1, b2, b3};
  return convert_cell(notes, b);
}

bool is_amiga_module(std::span<const uint8_t> file) {
  const ModuleHeader header = header_of(file);
  return std::memcmp(header.data() + module_signature_offset, module_signature.data(), module_signature.size()) == 0;
}

std::array<std::array<uint8_t, 20>, module_instruments> module_sample_names(std::span<const uint8_t> file) {
  const ModuleHeader header = header_of(file);
  std::array<std::array<uint8_t, 20>, module_instruments> names{};
  for (int k = 1; k <= module_instruments; ++k) std::copy_n(sample_name(header, k), name_length, names[k - 1].begin());
  return names;
}

SongParse parse_module(std::span<const uint8_t> file, Song& song) {
  SongParse result;
  if (!is_amiga_module(file)) {
    result.status = not_a_four_channel_module;
    return result;
  }
  const ModuleHeader header = header_of(file);
  const uint8_t* orders = header.data() + module_order_offset;
  const int highest = *std::max_element(orders, orders + module_order_entries);
  if (highest >= module_max_patterns) {
    result.status = too_many_patterns;
    return result;
  }
  const int pattern_count = highest + 1;
  const size_t cells_size = static_cast<size_t>(pattern_count) * module_pattern_size;
  const size_t available = file.size() > module_header_size ? file.size() - module_header_size : 0;
  // The song changes only from here on, once the file is known good. Cells the file does not hold
  // read as zero bytes, which convert to empty cells; the store beyond the patterns is emptied.
  PeriodNotes notes;
  build_period_notes(notes);
  const uint8_t* cells = file.data() + std::min(file.size(), static_cast<size_t>(module_header_size));
  const size_t whole_cells = std::min(available, cells_size) / 4 * 4;
  uint8_t* store = song.pattern_store.bytes.data();
  for (size_t c = 0; c < cells_size; c += 4) {
    uint8_t missing[4] = {};
    const uint8_t* bytes = cells + c;
    if (c >= whole_cells) {  // the last cells of a file cut short
      std::copy_n(cells + c, std::min<size_t>(4, available > c ? available - c : 0), missing);
      bytes = missing;
    }
    const ModuleCell cell = convert_cell(notes, bytes);
    store[c] = cell.note;
    store[c + 1] = cell.instrument;
    store[c + 2] = cell.effect;
    store[c + 3] = cell.parameter;
  }
  std::vector<uint8_t>& patterns = song.pattern_store.bytes;
  std::fill(patterns.begin() + static_cast<std::ptrdiff_t>(cells_size), patterns.end(), 0);
  // The name, the order list and the instrument names; nothing else of SongHeader.
  std::vector<uint8_t>& song_header = song.song_header.bytes;
  std::fill(song_header.begin(), song_header.begin() + song_header_end, 0);
  std::copy_n(header.begin(), name_length, song_header.begin() + song_name_offset);
  for (int k = 1; k <= module_instruments; ++k)
    std::copy_n(sample_name(header, k), name_length, song_header.begin() + instrument_name_offset(k));
  std::copy_n(orders, module_order_entries, song_header.begin() + order_list_offset);

  // A length byte of 0 would leave the song without a position to play.
  const int song_length = std::max<int>(header[module_length_offset], 1);
  const int restart = header[module_restart_offset];
  song.active_device = 2;
  song.tracks = module_channels;
  song.max_patterns = max_patterns_for(module_channels);
  song.pattern_count = pattern_count;
  song.song_length = song_length;
  song.restart_position = restart > song_length - 1 ? 0 : restart;
  song.timer_divisor = default_timer_divisor;
  result.loaded = true;
  if (available < cells_size) result.status = module_cut_short;
  return result;
}

FileImage write_module(const Song& s) {
  FileImage result;
  if (!song_open(s) || s.tracks < 1) {
    result.error = no_song_in_memory;
    return result;
  }
  if (s.tracks > module_channels) {
    result.error = "ERROR: A MODULE HOLDS 4 TRACKS AT MOST!";
    return result;
  }
  if (s.song_length > module_order_entries) {
    result.error = "ERROR: A MODULE HOLDS 128 POSITIONS AT MOST!";
    return result;
  }
  const Buffer& song_header = s.song_header;
  // Positions beyond the length are written as pattern 0, so that a reader, which counts the
  // patterns from the highest order entry, finds exactly the patterns written.
  std::array<uint8_t, module_order_entries> orders{};
  for (int i = 0; i < s.song_length; ++i) orders[i] = order_entry(song_header, i);
  const int highest = *std::max_element(orders.begin(), orders.end());
  const int pattern_count = std::max(s.pattern_count, highest + 1);
  if (pattern_count > module_max_patterns) {
    result.error = "ERROR: A MODULE HOLDS 64 PATTERNS AT MOST!";
    return result;
  }
  // Patterns no position plays are announced in the last, unplayed entry so they come back too.
  if (highest + 1 < pattern_count && s.song_length < module_order_entries)
    orders.back() = static_cast<uint8_t>(pattern_count - 1);

  std::vector<uint8_t>& image = result.bytes;
  image.assign(module_header_size + static_cast<size_t>(pattern_count) * module_pattern_size, 0);
  std::copy_n(song_header.bytes.begin() + song_name_offset, name_length, image.begin());
  for (int k = 1; k <= module_instruments; ++k)  // the other 10 bytes of the record stay 0
    std::copy_n(song_header.bytes.begin() + instrument_name_offset(k), name_length,
                image.begin() + module_title_size + sample_record_size * (k - 1));
  image[module_length_offset] = static_cast<uint8_t>(s.song_length);
  image[module_restart_offset] = static_cast<uint8_t>(s.restart_position);
  std::copy(orders.begin(), orders.end(), image.begin() + module_order_offset);
  std::copy(module_signature.begin(), module_signature.end(), image.begin() + module_signature_offset);

  const Buffer& store = s.pattern_store;
  uint8_t* out = image.data() + module_header_size;
  for (int p = 0; p < pattern_count; ++p)
    for (int r = 0; r < rows_per_pattern; ++r)
      for (int ch = 0; ch < module_channels; ++ch, out += 4) {
        if (ch >= s.tracks) continue;  // a song of fewer tracks leaves the other channels empty
        const uint16_t at = cell_offset(s.tracks, p, r, ch);
        const uint8_t instrument = store.at(static_cast<uint16_t>(at + cell_instrument));
        const uint16_t period = period_of_note(store.at(static_cast<uint16_t>(at + cell_note)));
        out[0] = static_cast<uint8_t>((period >> 8) | (instrument & 0xF0));
        out[1] = static_cast<uint8_t>(period & 0xFF);
        out[2] = static_cast<uint8_t>((instrument & 0x0F) << 4);
      }
  return result;
}

}  // namespace nw
