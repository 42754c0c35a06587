/*
 * Turns a Song into the program's song file and back. write_nwt lays out the magic, the name, four
 * two-digit hex fields and an eight-digit length as text, then the timer divisor, the device, the
 * header region of the song header, the used patterns and the author tag last. nwt_refusal is the
 * check a caller makes first, since write_nwt takes the song's values as they are. parse_nwt reads
 * the text fields through parse_header and rejects what program_can_hold or the device byte rule
 * out. Only after every check passes does it write into the Song, so a refused file leaves the
 * Song untouched.
 */
#include "files/nwt_format.h"

#include <algorithm>
#include <cstring>

#include "files/file_texts.h"
#include "song/song_layout.h"

namespace nw {
namespace {

// Both write_nwt and parse_nwt copy the header region from this SongHeader offset, right after the
// name's bytes.
constexpr uint16_t header_region_offset = order_list_offset;  // 20: the order list comes first
constexpr char hex_digits[] = "0123456789ABCDEF";

// Appends `digits` upper-case hex characters, most significant first, and drops any higher bits:
// 0x1F with 2 digits gives "1F", and so does 0x11F.
void put_hex(std::vector<uint8_t>& out, uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(hex_digits[(value >> shift) & 15]);
}

// Two characters read as a hexadecimal number: a character that is no hex digit ends it, and no
// digit at all gives 0 ("0G" is 0).
int parse_hex_field(const uint8_t* field) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    const char c = static_cast<char>(field[i]);
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    // A stop at the first character leaves 0; a stop at the second keeps the first digit alone, so
    // "7 " reads as 7.
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

// The song values the header carries, as the program will hold them.
struct NwtHeader {
  int tracks = 0, pattern_count = 0, song_length = 0, restart_position = 0;
  // Bytes of pattern data the file carries, 256 per track per pattern: 4 tracks and 10 patterns
  // give 10240.
  size_t pattern_bytes() const { return static_cast<size_t>(tracks) * pattern_count * 256; }
};

NwtHeader parse_header(const uint8_t* header) {
  NwtHeader h;
  // Tracks and pattern count are stored less one, so "11" gives 18 tracks and "00" gives one. The
  // size field at offset 39 is never read; the file's real size alone decides whether the patterns
  // are there.
  h.tracks = parse_hex_field(header + nwt_tracks_field) + 1;
  h.pattern_count = parse_hex_field(header + nwt_pattern_count_field) + 1;
  h.song_length = parse_hex_field(header + nwt_length_field);
  h.restart_position = parse_hex_field(header + nwt_restart_field);
  // Two hex digits cannot say 256: a full-length song is written as 00.
  if (h.song_length == 0) h.song_length = 256;
  return h;
}

// Values beyond these would put the song outside its 64 KB store or the panel's ranges.
bool program_can_hold(const NwtHeader& h) {
  // The +1 in parse_header already makes pattern_count at least 1. The restart position must fall
  // inside the song: with a length of 256 (written 00) it may be 0 to 255.
  return h.tracks >= 1 && h.tracks <= max_tracks && h.pattern_count <= max_patterns_for(h.tracks) &&
         h.restart_position <= h.song_length - 1;
}

}  // namespace

std::string_view nwt_refusal(const Song& s) {
  if (!song_open(s)) return no_song_in_memory;
  // The track test comes first, so a song with too many tracks gets this message rather than the
  // general one.
  if (s.tracks < 1 || s.tracks > max_tracks) return "ERROR: A SONG FILE HOLDS 18 TRACKS AT MOST!";
  if (s.active_device > 3 || s.pattern_count < 1 || s.pattern_count > max_patterns_for(s.tracks) ||
      s.song_length < 1 || s.song_length > 256 || s.restart_position < 0 || s.restart_position >= s.song_length)
    return "ERROR: SONG VALUES OUT OF RANGE, NOTHING SAVED!";
  return {};
}

std::vector<uint8_t> write_nwt(const Song& s) {
  // The same byte count parse_nwt expects. total adds the 53 bytes before the header region, the
  // region and the 11-byte tag: 4 tracks and 10 patterns give 53 + 4352 + 10240 + 11 = 14656.
  const size_t pattern_bytes = static_cast<size_t>(s.tracks) * s.pattern_count * 256;
  const size_t total = nwt_body_offset + nwt_song_header_size + pattern_bytes + author_tag.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  out.insert(out.end(), nwt_magic.begin(), nwt_magic.end());
  const auto& header = s.song_header.bytes;
  out.insert(out.end(), header.begin() + song_name_offset, header.begin() + song_name_offset + name_length);
  // Each field becomes a space and two hex digits. song_length & 0xFF turns 256 into 0, which
  // parse_header reads back as 256.
  const uint32_t fields[] = {static_cast<uint32_t>(s.tracks - 1), static_cast<uint32_t>(s.pattern_count - 1),
                             static_cast<uint32_t>(s.song_length & 0xFF), static_cast<uint32_t>(s.restart_position)};
  for (uint32_t field : fields) {
    out.push_back(' ');
    put_hex(out, field, 2);
  }
  out.push_back(' ');
  // The size field counts everything after the 50-byte header: 14656 - 50 = 14606, written as
  // 0000390E.
  put_hex(out, static_cast<uint32_t>(total - nwt_header_size), 8);
  // Magic 6, name 20, four fields of 3, a space and 8 digits make 47 bytes; these three close the
  // text header at exactly 50.
  out.insert(out.end(), {' ', ' ', 0x1A});
  // Low byte first, matching body[0] | body[1] << 8 in parse_nwt.
  out.push_back(static_cast<uint8_t>(s.timer_divisor & 0xFF));
  out.push_back(static_cast<uint8_t>(s.timer_divisor >> 8));
  out.push_back(static_cast<uint8_t>(s.active_device));
  out.insert(out.end(), header.begin() + header_region_offset,
             header.begin() + header_region_offset + nwt_song_header_size);
  const auto& patterns = s.pattern_store.bytes;
  // Only the used patterns are copied, from the start of the pattern store.
  out.insert(out.end(), patterns.begin(), patterns.begin() + static_cast<std::ptrdiff_t>(pattern_bytes));
  out.insert(out.end(), author_tag.begin(), author_tag.end());
  return out;
}

SongParse parse_nwt(std::span<const uint8_t> file, Song& song) {
  SongParse result;
  // A file shorter than the header reads as if the rest of the header were zero bytes.
  uint8_t header[nwt_header_size] = {};
  std::copy_n(file.begin(), std::min<size_t>(file.size(), nwt_header_size), header);
  if (std::memcmp(header, nwt_magic.data(), nwt_magic.size()) != 0) {
    result.status = not_a_good_format;
    return result;
  }
  const NwtHeader h = parse_header(header);
  if (!program_can_hold(h)) {
    result.status = not_a_good_format;
    return result;
  }
  // body_size leaves out the tag, so a file that ends right after its patterns still loads.
  const size_t body_size = 3 + nwt_song_header_size + h.pattern_bytes();
  if (file.size() < nwt_header_size + body_size) {
    result.status = file_too_short;
    return result;
  }
  const std::span<const uint8_t> body = file.subspan(nwt_header_size, body_size);
  // The three bytes after the header are the divisor's low byte, its high byte and the device.
  const int device = body[2];
  if (device < 1 || device > 3) {
    result.status = not_a_good_format;
    return result;
  }

  // The header region follows the name in SongHeader, so the two make one run from offset 0.
  std::vector<uint8_t> header_start(song_name_offset + name_length + nwt_song_header_size);
  // The name is taken from header bytes 6 to 25, after the magic.
  std::copy_n(header + nwt_magic.size(), name_length, header_start.begin() + song_name_offset);
  std::copy_n(body.begin() + 3, nwt_song_header_size, header_start.begin() + header_region_offset);
  song.active_device = device;
  song.tracks = h.tracks;
  // max_patterns follows from the track count, the same limit program_can_hold checked
  // pattern_count against.
  song.max_patterns = max_patterns_for(h.tracks);
  song.pattern_count = h.pattern_count;
  song.song_length = h.song_length;
  song.restart_position = h.restart_position;
  song.timer_divisor = static_cast<uint16_t>(body[0] | body[1] << 8);
  // body was cut to body_size, so this subspan is exactly pattern_bytes long.
  song.pattern_store.assign_start(body.subspan(3 + nwt_song_header_size));
  song.song_header.assign_start(header_start, song_header_end);
  result.loaded = true;
  return result;
}

}  // namespace nw
