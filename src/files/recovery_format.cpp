/*
 * Writes and reads recovery copies: a song file as write_nwt makes it, then the session values as
 * key=value text, then a 28-byte footer. The footer holds the song file's size and a CRC-32 of
 * everything before it. write_recovery builds the three parts in that order and computes the CRC
 * last, over song and text together. parse_recovery works backwards: it checks the footer and the
 * CRC, parses every text line into a fresh RecoveryState, then parses the song into a fresh Song.
 * Only when all of this succeeds does it hand the song to replace_song and the state to the
 * caller. recovery_state_of and restore_session copy the seven session values between a Session
 * and a RecoveryState.
 */
#include "files/recovery_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "files/nwt_format.h"
#include "song/song_layout.h"

namespace nw {
namespace {

constexpr std::string_view state_magic = "NOTEWRIGHT RECOVERY 1\n";
constexpr std::string_view footer_magic = "NWRECOVER ";
// Magic, size, space, CRC and line feed: 10 + 8 + 1 + 8 + 1 = 28 bytes.
constexpr size_t footer_size = 28;
// Every refused copy gets this one status, whatever the cause.
constexpr const char* damaged = "RECOVERY COPY DAMAGED!";

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320). Written here rather than taken from
// zlib because the browser build has no zlib to link: Emscripten's port is downloaded at build time.
constexpr std::array<uint32_t, 256> crc_table = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Each entry is the byte's remainder after eight shift-and-xor steps with the reflected
    // polynomial.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t crc_of(std::span<const uint8_t> bytes) {
  // Starts from all ones and inverts at the end, so an empty span gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) c = crc_table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
// A compile-time check of one table entry against the standard table's value.
static_assert(crc_table[1] == 0x77073096u);

// A name goes on one line: '%', carriage return and line feed are written as %25, %0D, %0A.
std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Only these three are escaped: a line feed in a name cannot end its line, and a literal '%'
    // cannot pass for an escape. "a%b" becomes "a%25b".
    if (c == '%' || c == '\n' || c == '\r') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    unsigned value = 0;
    // Each '%' needs two more characters, both hex digits, so a trailing "%4" fails. from_chars
    // also takes lower case, so "%0a" reads like "%0A", and any code decodes, not only the three
    // escape writes.
    if (i + 2 >= text.size() || std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr != text.data() + i + 3)
      return false;
    out.push_back(static_cast<char>(value));
    i += 2;
  }
  return true;
}

// The footer's numbers exactly as the writer puts them: upper-case digits only.
bool parse_hex(std::string_view text, uint32_t& value) {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  // The digit check above comes first because from_chars alone would also take lower case; an
  // empty field fails here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

// One "key=value" line into the state; false for an unknown key or a value out of its range.
bool take_line(std::string_view line, RecoveryState& state) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
  // A bad escape in a name refuses the line, and with it the whole copy.
  if (key == "file") return unescape(value, state.song_file_name);
  if (key == "file_base") return unescape(value, state.song_file_base);
  struct Field {
    std::string_view key;
    int lowest, highest;
    int* target;
  };
  // marked_track is parsed through this int and then narrowed; its range of 0 to 0xFFFF makes the
  // cast exact.
  int marked = 0;
  const Field fields[] = {
      {"device_choice", 0, 2, &state.device_choice},   {"voices", 1, 9, &state.voices},
      {"position", 0, 255, &state.position},           {"pattern", 0, 255, &state.current_pattern},
      {"instrument", 0, 255, &state.current_instrument}, {"octave", 0, 15, &state.current_octave},
      {"marked_track", 0, 0xFFFF, &marked},
  };
  for (const Field& f : fields) {
    if (key != f.key) continue;
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be a decimal number within the field's range: "voices=10" or
    // "octave=7x" refuses the line.
    if (error != std::errc() || end != value.data() + value.size() || number < f.lowest || number > f.highest)
      return false;
    *f.target = number;
    if (f.target == &marked) state.marked_track = static_cast<uint16_t>(marked);
    return true;
  }
  // An unknown key refuses the line, and with it the copy; a key given twice keeps its last value.
  return false;
}

}  // namespace

std::string song_title(const Song& song) {
  std::string name = read_name_bytes(
      std::span<const uint8_t>(song.song_header.bytes.data() + song_name_offset, name_length));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

RecoveryState recovery_state_of(const Session& s, const std::string& file_name, const std::string& file_base) {
  // The seven session values go in the order RecoveryState declares them, then the two names.
  return RecoveryState{s.device_choice,      s.voices,         s.position, s.current_pattern, s.current_instrument,
                       s.current_octave,     s.marked_track,   file_name,  file_base};
}

void restore_session(const RecoveryState& state, Session& s) {
  s.device_choice = state.device_choice;
  s.voices = state.voices;
  s.position = state.position;
  s.current_pattern = state.current_pattern;
  s.current_instrument = state.current_instrument;
  s.current_octave = state.current_octave;
  s.marked_track = state.marked_track;
}

FileImage write_recovery(const Song& song, const RecoveryState& state) {
  FileImage image;
  // A song nwt_refusal objects to gives an image with no bytes and the refusal as its error.
  if (const std::string_view refused = nwt_refusal(song); !refused.empty()) {
    image.error = refused;
    return image;
  }
  image.bytes = write_nwt(song);
  const uint32_t nwt_size = static_cast<uint32_t>(image.bytes.size());
  std::string text(state_magic);
  const std::pair<const char*, int> numbers[] = {
      {"device_choice", state.device_choice}, {"voices", state.voices},
      {"position", state.position},           {"pattern", state.current_pattern},
      {"instrument", state.current_instrument}, {"octave", state.current_octave},
      {"marked_track", state.marked_track},
  };
  // Numbers are written in decimal, one per line. take_line accepts the lines in any order.
  for (const auto& [key, value] : numbers) text += std::string(key) + "=" + std::to_string(value) + "\n";
  text += "file=" + escape(state.song_file_name) + "\n";
  text += "file_base=" + escape(state.song_file_base) + "\n";
  image.bytes.insert(image.bytes.end(), text.begin(), text.end());
  char footer[footer_size + 1];
  // The CRC covers the song and the text but not the footer. The 28 characters and a closing zero
  // fit the 29-byte buffer, and only the 28 go into the image.
  std::snprintf(footer, sizeof footer, "%s%08X %08X\n", footer_magic.data(), nwt_size, crc_of(image.bytes));
  image.bytes.insert(image.bytes.end(), footer, footer + footer_size);
  return image;
}

SongParse parse_recovery(std::span<const uint8_t> file, Song& song, RecoveryState& state) {
  SongParse result;
  result.status = damaged;
  // Anything shorter than a footer cannot be a copy; every early return below keeps the damaged
  // status.
  if (file.size() < footer_size) return result;
  const size_t body_size = file.size() - footer_size;
  const std::string_view footer(reinterpret_cast<const char*>(file.data() + body_size), footer_size);
  uint32_t nwt_size = 0, crc = 0;
  // The footer is checked at fixed positions: magic at 0, size at 10, a space at 18, CRC at 19 and
  // a line feed at 27. The size may not point past the body, and the CRC must match every byte
  // before the footer.
  if (!footer.starts_with(footer_magic) || footer[18] != ' ' || footer[27] != '\n' ||
      !parse_hex(footer.substr(10, 8), nwt_size) || !parse_hex(footer.substr(19, 8), crc) || nwt_size > body_size ||
      crc != crc_of(file.first(body_size)))
    return result;
  const std::string_view text(reinterpret_cast<const char*>(file.data() + nwt_size), body_size - nwt_size);
  // Because the text ends in a line feed, the find below always finds one, and no line runs on to
  // npos.
  if (!text.starts_with(state_magic) || !text.ends_with('\n')) return result;
  // Keys missing from the text keep RecoveryState's defaults, and a refused copy never reaches
  // `state`.
  RecoveryState read;
  for (std::string_view rest = text.substr(state_magic.size()); !rest.empty();) {
    const size_t end = rest.find('\n');
    if (!take_line(rest.substr(0, end), read)) return result;
    rest.remove_prefix(end + 1);
  }
  // The song goes in last: a copy refused above leaves the song as it was.
  Song parsed;
  const SongParse song_parse = parse_nwt(file.first(nwt_size), parsed);
  // parse_nwt reads neither the size field nor the tag. Writing the parsed song again and
  // comparing sizes checks that the first nwt_size bytes are one whole song file, so a song region
  // one byte too long or short is refused.
  if (!song_parse.loaded || write_nwt(parsed).size() != nwt_size) return result;
  replace_song(song, parsed);
  state = read;
  result.loaded = true;
  // loaded set with an empty status marks success.
  result.status.clear();
  return result;
}

}  // namespace nw
