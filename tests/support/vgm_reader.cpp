/*
 * Parses a VGM image into VgmContents: header fields, then a walk of the command stream from the
 * data offset that stamps each YM3812 write with the running sample count, then the GD3 title. A
 * bad header or unknown command leaves valid false.
 */
#include "support/vgm_reader.h"

namespace nw::test {
namespace {

uint32_t get32(const std::vector<uint8_t>& v, size_t at) {
  // A field past the end reads as 0, which below means no offset.
  if (at + 4 > v.size()) return 0;
  return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<uint32_t>(v[at + 3]) << 24;
}

}  // namespace

VgmContents read_vgm(const std::vector<uint8_t>& file) {
  VgmContents c;
  if (file.size() < 0x40 || file[0] != 'V' || file[1] != 'g' || file[2] != 'm' || file[3] != ' ') return c;
  c.version = get32(file, 0x08);
  c.total_samples = get32(file, 0x18);
  c.loop_samples = get32(file, 0x20);
  c.ym3812_clock = get32(file, 0x50);
  const uint32_t loop_rel = get32(file, 0x1C);
  // Header offsets count from their own field: a loop offset of 0x100 stored at 0x1C points at
  // 0x11C.
  const size_t loop_at = loop_rel ? 0x1C + loop_rel : 0;
  size_t at = 0x34 + get32(file, 0x34);
  uint64_t now = 0;
  while (at < file.size()) {
    // Caught only when a command starts exactly at the loop offset.
    if (loop_at != 0 && at == loop_at) c.loop_sample = static_cast<int64_t>(now);
    const uint8_t cmd = file[at];
    if (cmd == 0x66) break;
    if ((cmd == 0x5A || cmd == 0xAA) && at + 2 < file.size()) {
      c.writes.push_back(VgmWrite{now, static_cast<uint8_t>(cmd == 0xAA), file[at + 1], file[at + 2]});
      at += 3;
    } else if (cmd == 0x61 && at + 2 < file.size()) {
      now += file[at + 1] | file[at + 2] << 8;
      at += 3;
    } else if (cmd == 0x62 || cmd == 0x63) {
      now += cmd == 0x62 ? 735 : 882;
      at += 1;
    } else if (cmd >= 0x70 && cmd <= 0x7F) {
      now += cmd - 0x70 + 1;
      at += 1;
    } else {
      return c;  // a command this program never writes
    }
  }
  c.samples_counted = now;
  const uint32_t gd3_rel = get32(file, 0x14);
  if (gd3_rel != 0) {
    // Skips the 12-byte GD3 header; the title is UTF-16LE, of which only the low bytes are kept.
    size_t g = 0x14 + gd3_rel + 12;
    while (g + 1 < file.size() && (file[g] | file[g + 1] << 8) != 0) {
      c.title.push_back(static_cast<char>(file[g]));
      g += 2;
    }
  }
  c.valid = true;
  return c;
}

}  // namespace nw::test
