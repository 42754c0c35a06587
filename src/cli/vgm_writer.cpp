/*
 * Builds VGM files of YM3812 writes, whole in memory or streamed to disk, both through one
 * VgmBuilder sequence: vgm_begin fills the fixed header, vgm_add adds each write after the wait up
 * to it, and vgm_finish closes the data, adds the GD3 tag and completes the header. Writes must
 * come in nondecreasing sample order, as each gap is an unsigned difference.
 */
#include "cli/vgm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "version.h"

namespace nw {
namespace {

// The bytes gathered before they go to the file.
constexpr size_t body_block_bytes = 1 << 16;

template <typename Bytes>
void put32(Bytes& v, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void append32(std::vector<uint8_t>& v, uint32_t value) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Waits as the shortest commands that add up exactly.
void append_wait(std::vector<uint8_t>& v, uint64_t samples) {
  // 70000 samples gives 61 FF FF for 65535, then 61 71 11 for the 4465 left; 735 and 882 are the
  // one-byte 1/60 and 1/50 second waits, 1..16 the bytes 70..7F; zero emits nothing.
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

// The absolute offset the next body byte will have: header, bytes already handed off, bytes still
// held.
uint64_t offset_now(const VgmBuilder& vgm) { return vgm_header_size + vgm.taken + vgm.body.size(); }

// Waits up to time t; the loop offset is where the time first reaches the loop point.
void reach(VgmBuilder& vgm, uint64_t t) {
  const std::optional<uint64_t>& loop = vgm.info.loop_sample;
  // The wait is split at the loop point so loop_offset lands there even with no write at it: now
  // 1000, loop 1500, t 2000 waits 500, marks, waits 500.
  if (loop && !vgm.loop_offset && t >= *loop) {
    append_wait(vgm.body, *loop - vgm.now);
    vgm.now = *loop;
    vgm.loop_offset = offset_now(vgm);
  }
  append_wait(vgm.body, t - vgm.now);
  vgm.now = t;
}

}  // namespace

VgmBuilder vgm_begin(const VgmInfo& info) {
  VgmBuilder vgm;
  vgm.info = info;
  std::array<uint8_t, vgm_header_size>& h = vgm.header;
  h[0] = 'V';
  h[1] = 'g';
  h[2] = 'm';
  h[3] = ' ';
  put32(h, 0x08, 0x00000151);
  put32(h, 0x24, 0);  // no rate of its own: times are 44100 Hz samples
  // The data offset counts from its own field, so 0x4C puts the data right after the 0x80-byte
  // header.
  put32(h, 0x34, static_cast<uint32_t>(vgm_header_size - 0x34));
  // Bit 30 asks for two chips.
  put32(h, 0x50, ym3812_clock_hz | (info.dual_chip ? 0x40000000u : 0u));
  return vgm;
}

void vgm_add(VgmBuilder& vgm, const VgmWrite& w) {
  reach(vgm, w.sample);
  vgm.body.push_back(w.chip == 0 ? 0x5A : 0xAA);
  vgm.body.push_back(w.reg);
  vgm.body.push_back(w.value);
}

void vgm_finish(VgmBuilder& vgm) {
  reach(vgm, vgm.info.total_samples > vgm.now ? vgm.info.total_samples : vgm.now);
  std::vector<uint8_t>& v = vgm.body;
  std::array<uint8_t, vgm_header_size>& h = vgm.header;
  v.push_back(0x66);

  put32(h, 0x18, static_cast<uint32_t>(vgm.now));
  if (vgm.loop_offset) {
    // Stored relative to the field at 0x1C; the loop runs from loop_sample to the end.
    put32(h, 0x1C, static_cast<uint32_t>(*vgm.loop_offset - 0x1C));
    put32(h, 0x20, static_cast<uint32_t>(vgm.now - *vgm.info.loop_sample));
  }

  // Taken before the tag is appended, so it points at "Gd3 ".
  put32(h, 0x14, static_cast<uint32_t>(offset_now(vgm) - 0x14));
  v.insert(v.end(), {'G', 'd', '3', ' '});
  append32(v, 0x00000100);
  const size_t length_at = v.size();
  append32(v, 0);
  const size_t strings = v.size();
  append_utf16(v, vgm.info.title);  // track name
  // Each GD3 field is an English string and then a Japanese one, left empty here; the tag holds
  // these eleven in this order.
  append_utf16(v, "");
  append_utf16(v, "");          // game name
  append_utf16(v, "");
  append_utf16(v, "IBM PC / AdLib");
  append_utf16(v, "");
  append_utf16(v, "");          // author
  append_utf16(v, "");
  append_utf16(v, "");          // release date
  append_utf16(v, std::string(program_name) + " " + program_version);
  append_utf16(v, vgm.info.notes);
  put32(v, length_at, static_cast<uint32_t>(v.size() - strings));
  put32(h, 0x04, static_cast<uint32_t>(offset_now(vgm) - 0x04));
}

std::vector<uint8_t> build_vgm(const VgmSong& song) {
  VgmBuilder vgm = vgm_begin(song);
  for (const VgmWrite& w : song.writes) vgm_add(vgm, w);
  vgm_finish(vgm);
  std::vector<uint8_t> file(vgm.header.size() + vgm.body.size());
  std::copy(vgm.body.begin(), vgm.body.end(), std::copy(vgm.header.begin(), vgm.header.end(), file.begin()));
  return file;
}

std::string write_vgm_file(const std::string& path, const VgmInfo& info,
                           const std::function<void(const AddVgmWrite& add)>& writes) {
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  VgmBuilder vgm = vgm_begin(info);
  auto take_body = [&] {
    std::fwrite(vgm.body.data(), 1, vgm.body.size(), file);
    vgm.taken += vgm.body.size();
    vgm.body.clear();
  };
  // The header's place first; it is written again once its sizes are known.
  std::fwrite(vgm.header.data(), 1, vgm.header.size(), file);
  writes([&](const VgmWrite& w) {
    vgm_add(vgm, w);
    // Handed off once a block has gathered, so about one block is ever held; taken keeps the
    // offsets absolute.
    if (vgm.body.size() >= body_block_bytes) take_body();
  });
  vgm_finish(vgm);
  take_body();
  // The header goes over its placeholder now that vgm_finish has filled it; a failed seek, write,
  // error flag or close leaves ok false.
  bool ok = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(vgm.header.data(), 1, vgm.header.size(), file) == vgm.header.size();
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(partial.c_str(), path.c_str()) == 0) return "";
  // On failure the partial file goes and whatever was at the path stays as it was.
  std::remove(partial.c_str());
  return "cannot write " + path;
}

}  // namespace nw
