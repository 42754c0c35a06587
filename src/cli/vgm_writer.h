#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nw {

// One FM register write at a time given in 44100 Hz samples from the start of the log.
struct VgmWrite {
  uint64_t sample = 0;
  uint8_t chip = 0;  // 0 the first (left) chip, 1 the second (right)
  uint8_t reg = 0;
  uint8_t value = 0;
};

// All of a VGM file but its writes.
struct VgmInfo {
  uint64_t total_samples = 0;     // the log's length (the last wait runs to here)
  std::optional<uint64_t> loop_sample;  // where a player loops back to, if the song loops
  bool dual_chip = false;         // a stereo song: two YM3812, the second written with command 0xAA
  std::string title;              // the song name, for the GD3 tag
  std::string notes;
};

struct VgmSong : VgmInfo {
  std::vector<VgmWrite> writes;   // in time order
};

inline constexpr uint32_t vgm_sample_rate = 44100;
inline constexpr uint32_t ym3812_clock_hz = 3579545;
inline constexpr size_t vgm_header_size = 0x80;  // the 1.51 header

// A VGM 1.51 file: header, YM3812 commands (0x5A, 0xAA for the second chip) and waits, end, GD3 tag.
std::vector<uint8_t> build_vgm(const VgmSong& song);

// The same file made a piece at a time, for a log too long to hold: begin, add each write in time
// order, finish. The bytes after the header collect in `body` and may be taken away (counted in
// `taken`) whenever the caller likes; the header is only complete after vgm_finish, as its sizes
// and loop offset are known only then.
struct VgmBuilder {
  VgmInfo info;
  std::array<uint8_t, vgm_header_size> header{};
  std::vector<uint8_t> body;
  uint64_t taken = 0;  // body bytes taken away so far
  uint64_t now = 0;    // the time the commands so far reach
  std::optional<uint64_t> loop_offset;  // from the file's start
};
VgmBuilder vgm_begin(const VgmInfo& info);
void vgm_add(VgmBuilder& vgm, const VgmWrite& write);
// The last wait, the end command and the GD3 tag into `body`, and the header's sizes and offsets.
void vgm_finish(VgmBuilder& vgm);

// Writes the file at `path` from the writes that `writes` passes to the `add` it is given, in time
// order, holding no more than a block of the file. It is written beside its final name and renamed
// over it when complete. Returns an empty string on success, else what went wrong.
using AddVgmWrite = std::function<void(const VgmWrite& write)>;
std::string write_vgm_file(const std::string& path, const VgmInfo& info,
                           const std::function<void(const AddVgmWrite& add)>& writes);

}  // namespace nw
