#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "song/buffer.h"

namespace nw {

// A picture block as the paint program wrote it:
//
//   offset  size  content
//        0     6  "KPICT "
//        6     4  width - 1 in hex, "013F"
//       10     1  "*"
//       11     4  height - 1 in hex, "00C7"
//       15     1  space
//       16     4  colours - 1 in hex, "00FF"
//       20     1  space
//       21     2  "FC"
//       23     1  space
//       24     8  length of the packed data, upper-case hex
//       32    17  spaces
//       49     1  0x1A
//       50   768  palette: red, green, blue per entry, 0..255
//      818   len  packed pixels, the tag "[ZEPH-LUMA]" closing them inside the counted length
//
// The program only ever reads the length field; the size fields describe the 320 x 200,
// 256-colour picture it takes for granted.
inline constexpr size_t kpict_header_bytes = 50;
inline constexpr size_t kpict_length_offset = 24;
inline constexpr size_t kpict_length_digits = 8;
inline constexpr size_t kpict_palette_bytes = 768;
inline constexpr std::string_view kpict_magic = "KPICT ";
inline constexpr std::string_view kpict_tag = "[ZEPH-LUMA]";
inline constexpr uint32_t picture_bytes = 64000;  // 320 x 200, one palette index per pixel

using KpictPalette = std::array<uint8_t, kpict_palette_bytes>;

// One block: its palette and its packed data, the tag included (packed.size() is the length field).
struct KpictBlock {
  KpictPalette palette{};
  std::vector<uint8_t> packed;
};

// Where an unpack stopped. The offsets wrap at 65536 as the buffers do; the counts do not, so a
// caller can tell how much was really read and written.
struct UnpackEnd {
  uint16_t source_offset = 0;
  uint16_t target_offset = 0;
  uint32_t bytes_read = 0;
  uint32_t bytes_written = 0;
};

// Unpacks whole packets until at least `count` bytes are written, checking after each packet:
// control byte n < 128 repeats the next byte n + 1 times, n >= 128 copies the next n - 127 bytes.
// A packet that runs past the count is finished, never cut.
UnpackEnd unpack_run_length(const Buffer& source, uint16_t source_offset, Buffer& target, uint16_t target_offset,
                            uint32_t count);

// Packs pixels into packets the unpacker reads back exactly: runs of three or more equal bytes
// (two at the start of a stretch) become repeat packets, everything else literal packets.
std::vector<uint8_t> pack_run_length(std::span<const uint8_t> pixels);

// The 50 header bytes for a packed length.
std::array<uint8_t, kpict_header_bytes> kpict_header(uint32_t packed_length);
// The packed length from the eight hex digits of the length field; nothing when they are not hex.
std::optional<uint32_t> kpict_length_field(std::span<const uint8_t> eight_digits);

// A whole block for a 64000-byte picture: header, palette, packed pixels and the tag.
std::vector<uint8_t> write_kpict_block(const KpictPalette& palette, std::span<const uint8_t> pixels);
// Reads the block at `offset` of a file image and moves `offset` past it; nothing when the header
// is not a picture block or the file ends inside it.
std::optional<KpictBlock> read_kpict_block(std::span<const uint8_t> file, size_t& offset);

// Whether packed data read into `staging` from offset 0 (`length` bytes, tag included) is a sound
// picture: unpacking 64000 bytes into `target` from offset 0 writes exactly 64000 bytes and stops
// right before the tag. The unpack is done either way.
bool unpack_picture(const Buffer& staging, uint32_t length, Buffer& target);

}  // namespace nw
