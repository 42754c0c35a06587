/*
 * Packs and unpacks 320 x 200 pictures in a byte-wise run-length code, and frames them as picture
 * blocks made of a text header, a palette and the packed data. write_kpict_block packs the pixels,
 * appends the tag inside the counted data and puts the header from kpict_header in front.
 * read_kpict_block reads such a block from a file image and moves the caller's offset past it.
 * unpack_picture then decodes the data through unpack_run_length. It accepts the data only when
 * the packets end exactly on the picture and the tag follows them.
 */
#include "files/picture_block.h"

#include <algorithm>
#include <cstdio>

namespace nw {

UnpackEnd unpack_run_length(const Buffer& source, uint16_t source_offset, Buffer& target, uint16_t target_offset,
                            uint32_t count) {
  // Both offsets advance as uint16_t, so they wrap from 65535 to 0, while the two counts keep
  // growing.
  UnpackEnd end{source_offset, target_offset, 0, 0};
  auto next = [&]() {
    const uint8_t byte = source.at(end.source_offset++);
    ++end.bytes_read;
    return byte;
  };
  auto put = [&](uint8_t byte) {
    target.at(end.target_offset++) = byte;
    ++end.bytes_written;
  };
  // The count is checked only between packets: a packet that starts at 63999 written bytes may
  // still write up to 128 more.
  while (end.bytes_written < count) {
    const uint8_t n = next();
    // Control 2 followed by 7 writes 7 three times; control 130 copies the next three bytes as
    // they are.
    if (n < 128) {
      const uint8_t value = next();
      for (int i = 0; i <= n; ++i) put(value);
    } else {
      for (int i = 0; i < n - 127; ++i) put(next());
    }
  }
  return end;
}

std::vector<uint8_t> pack_run_length(std::span<const uint8_t> pixels) {
  std::vector<uint8_t> packed;
  size_t literal_start = 0;  // start of the literal stretch not yet written
  // Writes the pending literals up to `until` in packets of at most 128 bytes, each with control
  // 127 + n: 300 literals become packets of 128, 128 and 44.
  auto flush_literals = [&](size_t until) {
    while (literal_start < until) {
      const size_t n = std::min<size_t>(128, until - literal_start);
      packed.push_back(static_cast<uint8_t>(127 + n));
      packed.insert(packed.end(), pixels.begin() + literal_start, pixels.begin() + literal_start + n);
      literal_start += n;
    }
  };
  // Example: A A A B C C D packs as 02 A, then 83 B C C D. The run of three becomes a packet; C C
  // falls inside the stretch that began at B, so it stays literal.
  size_t i = 0;
  while (i < pixels.size()) {
    // Runs stop at 128 so that the repeat control, run - 1, stays below 128.
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    // A run of two costs two bytes either way; inside a literal stretch it stays literal, so the
    // stretch is not cut into more packets than it needs.
    const bool worth_a_packet = run >= 3 || (run == 2 && literal_start == i);
    if (worth_a_packet) {
      flush_literals(i);
      packed.push_back(static_cast<uint8_t>(run - 1));
      packed.push_back(pixels[i]);
      i += run;
      literal_start = i;
    } else {
      // A short run joins the literal stretch begun at literal_start; nothing is written until a
      // worthwhile run or the end flushes it.
      i += run;
    }
  }
  flush_literals(pixels.size());
  return packed;
}

std::array<uint8_t, kpict_header_bytes> kpict_header(uint32_t packed_length) {
  std::array<uint8_t, kpict_header_bytes> header{};
  char text[kpict_header_bytes + 1];
  // Every part has a fixed width: 24 bytes of fixed fields, 8 upper-case hex digits and 17 spaces
  // make the 49 bytes before 0x1A. snprintf's closing zero lands in the extra byte of `text` and
  // is not copied.
  std::snprintf(text, sizeof text, "KPICT 013F*00C7 00FF FC %08X%17s", static_cast<unsigned>(packed_length), "");
  std::copy_n(text, kpict_header_bytes - 1, header.begin());
  header[kpict_header_bytes - 1] = 0x1A;
  return header;
}

std::optional<uint32_t> kpict_length_field(std::span<const uint8_t> eight_digits) {
  // Lower-case digits are taken too, though kpict_header writes only upper case; eight digits
  // always fit a uint32_t.
  if (eight_digits.size() != kpict_length_digits) return std::nullopt;
  uint32_t value = 0;
  for (uint8_t c : eight_digits) {
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

std::vector<uint8_t> write_kpict_block(const KpictPalette& palette, std::span<const uint8_t> pixels) {
  // The tag goes inside the packed data so the length field counts it, as read_kpict_block and
  // unpack_picture expect.
  std::vector<uint8_t> packed = pack_run_length(pixels);
  packed.insert(packed.end(), kpict_tag.begin(), kpict_tag.end());
  const auto header = kpict_header(static_cast<uint32_t>(packed.size()));
  std::vector<uint8_t> block(kpict_header_bytes + kpict_palette_bytes + packed.size());
  auto out = std::copy(header.begin(), header.end(), block.begin());
  out = std::copy(palette.begin(), palette.end(), out);
  std::copy(packed.begin(), packed.end(), out);
  return block;
}

std::optional<KpictBlock> read_kpict_block(std::span<const uint8_t> file, size_t& offset) {
  // The offset test comes first so the subtraction cannot wrap; at least the 818 bytes of header
  // and palette must remain.
  if (offset > file.size() || file.size() - offset < kpict_header_bytes + kpict_palette_bytes) return std::nullopt;
  const auto header = file.subspan(offset, kpict_header_bytes);
  // Only the magic and the length field are checked; the size fields are not read.
  if (!std::equal(kpict_magic.begin(), kpict_magic.end(), header.begin())) return std::nullopt;
  const auto length = kpict_length_field(header.subspan(kpict_length_offset, kpict_length_digits));
  if (!length) return std::nullopt;
  const size_t data = offset + kpict_header_bytes + kpict_palette_bytes;
  // data is at most file.size() here, so the subtraction cannot wrap.
  if (file.size() - data < *length) return std::nullopt;
  KpictBlock block;
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset + kpict_header_bytes), kpict_palette_bytes,
              block.palette.begin());
  block.packed.assign(file.begin() + static_cast<std::ptrdiff_t>(data),
                      file.begin() + static_cast<std::ptrdiff_t>(data + *length));
  // The offset moves only on success, so a refused block leaves it where it was.
  offset = data + *length;
  return block;
}

bool unpack_picture(const Buffer& staging, uint32_t length, Buffer& target) {
  // When the last packet runs past 64000, more than 64000 bytes are written and the next test
  // fails.
  const UnpackEnd end = unpack_run_length(staging, 0, target, 0, picture_bytes);
  if (end.bytes_written != picture_bytes) return false;
  // The packets must use exactly the bytes before the tag. For a length of 5011, that is 5000
  // bytes of packets, then the tag at staging offsets 5000 to 5010. A length below the tag's size
  // is refused before the subtraction could wrap.
  if (length < kpict_tag.size() || end.bytes_read != length - kpict_tag.size()) return false;
  for (size_t i = 0; i < kpict_tag.size(); ++i)
    if (staging.at(static_cast<uint16_t>(end.bytes_read + i)) != static_cast<uint8_t>(kpict_tag[i])) return false;
  return true;
}

}  // namespace nw
