#include "cli/vgm_writer.h"

#include "version.h"

namespace nw {
namespace {

constexpr size_t header_size = 0x80;  // the 1.51 header

void put32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void append32(std::vector<uint8_t>& v, uint32_t value) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Waits as the shortest commands that add up exactly.
void append_wait(std::vector<uint8_t>& v, uint64_t samples) {
  while (samples > 0) {
    if (samples >= 0xFFFF) {
      v.push_back(0x61);
      v.push_back(0xFF);
      v.push_back(0xFF);
      samples -= 0xFFFF;
    } else if (samples == 735 || samples == 882) {
      v.push_back(samples == 735 ? 0x62 : 0x63);
      samples = 0;
    } else if (samples <= 16) {
      v.push_back(static_cast<uint8_t>(0x70 + samples - 1));
      samples = 0;
    } else {
      v.push_back(0x61);
      v.push_back(static_cast<uint8_t>(samples & 0xFF));
      v.push_back(static_cast<uint8_t>(samples >> 8));
      samples = 0;
    }
  }
}

// GD3 strings are UTF-16LE, zero-terminated; the song's bytes are taken as Latin-1 / code page
// characters below 128, anything else shown as '?'.
void append_utf16(std::vector<uint8_t>& v, const std::string& text) {
  for (unsigned char c : text) {
    const uint16_t unit = c < 128 ? c : '?';
    v.push_back(static_cast<uint8_t>(unit));
    v.push_back(static_cast<uint8_t>(unit >> 8));
  }
  v.push_back(0);
  v.push_back(0);
}

}  // namespace

std::vector<uint8_t> build_vgm(const VgmSong& song) {
  std::vector<uint8_t> v(header_size, 0);
  v[0] = 'V';
  v[1] = 'g';
  v[2] = 'm';
  v[3] = ' ';
  put32(v, 0x08, 0x00000151);
  put32(v, 0x24, 0);  // no rate of its own: times are 44100 Hz samples
  put32(v, 0x34, static_cast<uint32_t>(header_size - 0x34));
  put32(v, 0x50, ym3812_clock_hz | (song.dual_chip ? 0x40000000u : 0u));

  uint64_t now = 0;
  std::optional<size_t> loop_offset;
  auto reach = [&](uint64_t t) {
    if (song.loop_sample && !loop_offset && t >= *song.loop_sample) {
      append_wait(v, *song.loop_sample - now);
      now = *song.loop_sample;
      loop_offset = v.size();
    }
    append_wait(v, t - now);
    now = t;
  };
  for (const VgmWrite& w : song.writes) {
    reach(w.sample);
    v.push_back(w.chip == 0 ? 0x5A : 0xAA);
    v.push_back(w.reg);
    v.push_back(w.value);
  }
  reach(song.total_samples > now ? song.total_samples : now);
  v.push_back(0x66);

  put32(v, 0x18, static_cast<uint32_t>(now));
  if (loop_offset) {
    put32(v, 0x1C, static_cast<uint32_t>(*loop_offset - 0x1C));
    put32(v, 0x20, static_cast<uint32_t>(now - *song.loop_sample));
  }

  const size_t gd3 = v.size();
  put32(v, 0x14, static_cast<uint32_t>(gd3 - 0x14));
  v.insert(v.end(), {'G', 'd', '3', ' '});
  append32(v, 0x00000100);
  const size_t length_at = v.size();
  append32(v, 0);
  const size_t strings = v.size();
  append_utf16(v, song.title);  // track name
  append_utf16(v, "");
  append_utf16(v, "");          // game name
  append_utf16(v, "");
  append_utf16(v, "IBM PC / AdLib");
  append_utf16(v, "");
  append_utf16(v, "");          // author
  append_utf16(v, "");
  append_utf16(v, "");          // release date
  append_utf16(v, std::string(program_name) + " " + program_version);
  append_utf16(v, song.notes);
  put32(v, length_at, static_cast<uint32_t>(v.size() - strings));
  put32(v, 0x04, static_cast<uint32_t>(v.size() - 0x04));
  return v;
}

}  // namespace nw
