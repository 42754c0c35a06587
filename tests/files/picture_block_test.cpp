/*
 * Checks the run-length coding and the KPICT blocks that hold pictures. A packet's first byte
 * below 0x80 repeats the next byte that many times plus one. A first byte of 0x80 or above copies
 * that many minus 0x7F literal bytes. unpack_run_length works between Buffers whose uint16 offsets
 * wrap from 65535 to 0, and it reports where it stopped in both. pack_run_length must produce
 * packets that unpack to exactly its input. A block is a 50-byte header, a palette and packed data
 * ending in a tag. read_kpict_block, unpack_picture and the built notewright.pic are tested
 * against this layout.
 */
#include "files/picture_block.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace nw {
namespace {

// The whole buffer is first set to rest, and each offset is cast to uint16_t, so bytes placed near
// the end continue at 0.
std::unique_ptr<Buffer> buffer_with(const std::vector<uint8_t>& bytes, uint16_t at = 0, uint8_t rest = 0) {
  auto b = std::make_unique<Buffer>();
  b->fill(rest);
  for (size_t i = 0; i < bytes.size(); ++i) b->at(static_cast<uint16_t>(at + i)) = bytes[i];
  return b;
}

struct UnpackCase {
  const char* name;
  std::vector<uint8_t> packed;
  uint32_t count;
  std::vector<uint8_t> expected;  // what lands from the target offset on
};

TEST(UnpackRunLength, WritesWholePacketsUntilTheCountIsReached) {
  // 0x02 repeats 0x41 three times and 0x81 copies two literals. 0x7F repeats 128 times, 0x82
  // copies three literals, and 0xFF copies 128, the longest literal.
  const std::vector<UnpackCase> cases = {
      {"a repeat then a literal", {0x02, 0x41, 0x81, 0x42, 0x43}, 5, {0x41, 0x41, 0x41, 0x42, 0x43}},
      {"a run past the count is finished", {0x7F, 0x00}, 2, std::vector<uint8_t>(128, 0x00)},
      {"a literal past the count is finished", {0x82, 1, 2, 3, 0x00, 9}, 1, {1, 2, 3}},
      {"the longest literal", [] {
         std::vector<uint8_t> p{0xFF};
         for (int i = 0; i < 128; ++i) p.push_back(static_cast<uint8_t>(i));
         return p;
       }(),
       128, [] {
         std::vector<uint8_t> e;
         for (int i = 0; i < 128; ++i) e.push_back(static_cast<uint8_t>(i));
         return e;
       }()},
  };
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = buffer_with(c.packed);
    // The target starts as 0xEE, so any byte written past the last packet shows up.
    auto target = buffer_with({}, 0, 0xEE);
    // Unpacking checks the count only between packets, so a packet that crosses it is still
    // written whole. With count 2, the 0x7F packet gives 128 bytes.
    const UnpackEnd end = unpack_run_length(*source, 0, *target, 0, c.count);
    EXPECT_EQ(end.bytes_written, c.expected.size());
    EXPECT_EQ(end.target_offset, c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) ASSERT_EQ(target->at(static_cast<uint16_t>(i)), c.expected[i]) << i;
    EXPECT_EQ(target->at(static_cast<uint16_t>(c.expected.size())), 0xEE) << "nothing beyond the last packet";
  }
}

TEST(UnpackRunLength, ReturnsWhereItStoppedInBothBuffers) {
  auto source = buffer_with({0x02, 0x41, 0x81, 0x42, 0x43, 0x00, 0x55}, 100);
  auto target = std::make_unique<Buffer>();
  // The repeat packet writes 3 bytes, which is below 4, so the literal packet runs too, 5 bytes in
  // all. The source moves from 100 to 105 and the target from 7 to 12, and the 0x00 packet after
  // them is never read.
  const UnpackEnd end = unpack_run_length(*source, 100, *target, 7, 4);
  EXPECT_EQ(end.source_offset, 105);  // right after the literal packet
  EXPECT_EQ(end.target_offset, 12);
  EXPECT_EQ(end.bytes_read, 5u);
}

TEST(UnpackRunLength, OffsetsWrapAtTheEndOfTheBuffer) {
  // The packets start two bytes before the end of the source and the output two before the end
  // of the target: both carry on from offset 0.
  auto source = buffer_with({0x83, 1, 2, 3, 4}, 65534);
  auto target = buffer_with({}, 0, 0xEE);
  // 0x83 at 65534 copies four literals from 65535, 0, 1 and 2, so the source ends at 3. Output
  // starting at 65534 wraps and ends at 2.
  const UnpackEnd end = unpack_run_length(*source, 65534, *target, 65534, 4);
  EXPECT_EQ(end.source_offset, 3);
  EXPECT_EQ(end.target_offset, 2);
  EXPECT_EQ(target->at(65534), 1);
  EXPECT_EQ(target->at(65535), 2);
  EXPECT_EQ(target->at(0), 3);
  EXPECT_EQ(target->at(1), 4);
}

// Unpacks from offset 0 of both buffers and returns only the bytes written. It hands back the
// UnpackEnd when a pointer is given.
std::vector<uint8_t> unpacked(const std::vector<uint8_t>& packed, uint32_t count, UnpackEnd* end_out = nullptr) {
  auto source = buffer_with(packed);
  auto target = std::make_unique<Buffer>();
  const UnpackEnd end = unpack_run_length(*source, 0, *target, 0, count);
  if (end_out) *end_out = end;
  return {target->bytes.begin(), target->bytes.begin() + end.bytes_written};
}

TEST(PackRunLength, PacksIntoPacketsThatUnpackExactly) {
  // A fixed seed keeps the random inputs the same on every run.
  std::mt19937 random(7);
  std::vector<std::pair<const char*, std::vector<uint8_t>>> inputs;
  inputs.push_back({"one colour", std::vector<uint8_t>(64000, 2)});
  std::vector<uint8_t> noise(5000);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  inputs.push_back({"noise", noise});
  std::vector<uint8_t> pairs;
  // Each value appears twice in a row, so the runs are too short to repeat-pack on their own.
  for (int i = 0; i < 3000; ++i) pairs.push_back(static_cast<uint8_t>(i / 2));
  inputs.push_back({"runs of two", pairs});
  std::vector<uint8_t> mixed;
  for (int i = 0; i < 400; ++i) {
    const int run = static_cast<int>(random() % 300);
    mixed.insert(mixed.end(), run, static_cast<uint8_t>(random()));
    // Runs of 0 to 299 bytes are separated by up to four random bytes. This mixes both packet
    // kinds with runs longer than one packet holds.
    for (int j = 0; j < static_cast<int>(random() % 5); ++j) mixed.push_back(static_cast<uint8_t>(random()));
  }
  inputs.push_back({"runs and literals", mixed});
  inputs.push_back({"a single byte", {42}});

  for (const auto& [name, pixels] : inputs) {
    SCOPED_TRACE(name);
    ASSERT_LE(pixels.size(), 64000u);
    const std::vector<uint8_t> packed = pack_run_length(pixels);
    UnpackEnd end;
    EXPECT_EQ(unpacked(packed, static_cast<uint32_t>(pixels.size()), &end), pixels);
    EXPECT_EQ(end.bytes_read, packed.size()) << "every packed byte is used, none beyond";
  }
  // 64000 equal bytes need 500 repeat packets of 128 bytes each, at two bytes per packet.
  EXPECT_EQ(pack_run_length(std::vector<uint8_t>(64000, 2)).size(), 1000u) << "500 runs of 128";
}

TEST(KpictBlock, HeaderCarriesTheSizesAndThePackedLength) {
  const auto header = kpict_header(0x5468);
  const std::string text(header.begin(), header.begin() + 49);
  // The packed length 0x5468 appears as eight hex digits at bytes 24 to 31. The text is padded
  // with spaces to 49 bytes, and 0x1A follows it.
  EXPECT_EQ(text, "KPICT 013F*00C7 00FF FC 00005468" + std::string(17, ' '));
  EXPECT_EQ(header[49], 0x1A);
  EXPECT_EQ(kpict_length_field(std::span<const uint8_t>(header).subspan(24, 8)), 0x5468u);
  const std::string junk = "0000X468";
  // One non-hex character among the eight makes the field unreadable, so no value comes back.
  EXPECT_FALSE(kpict_length_field(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(junk.data()), 8)));
}

TEST(KpictBlock, WritingAndReadingBackIsLossless) {
  std::mt19937 random(3);
  KpictPalette palette{};
  for (auto& b : palette) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> pixels(picture_bytes);
  // Every seventh row of 320 bytes is random, and the rest is a ramp changing every 977 bytes.
  // This gives long runs and literals in one picture.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 320) % 7 == 0 ? random() : i / 977);
  const std::vector<uint8_t> file = write_kpict_block(palette, pixels);

  size_t offset = 0;
  const auto block = read_kpict_block(file, offset);
  ASSERT_TRUE(block);
  // A successful read moves offset past the block, here to the end, since the file holds one
  // block.
  EXPECT_EQ(offset, file.size());
  EXPECT_EQ(block->palette, palette);
  // The file is exactly header, palette and packed data, and the packed data ends with the tag.
  EXPECT_EQ(file.size(), kpict_header_bytes + kpict_palette_bytes + block->packed.size());
  EXPECT_TRUE(std::equal(kpict_tag.begin(), kpict_tag.end(), block->packed.end() - 11));

  auto staging = buffer_with(block->packed);
  auto picture = std::make_unique<Buffer>();
  ASSERT_TRUE(unpack_picture(*staging, static_cast<uint32_t>(block->packed.size()), *picture));
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), picture->bytes.begin()));
}

TEST(KpictBlock, JunkIsNotABlock) {
  const std::vector<uint8_t> good = write_kpict_block(KpictPalette{}, std::vector<uint8_t>(picture_bytes, 5));
  struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"empty", {}});
  damages.push_back({"cut inside the header", {good.begin(), good.begin() + 30}});
  damages.push_back({"cut inside the pixels", {good.begin(), good.end() - 3}});
  auto bad_magic = good;
  bad_magic[0] = 'C';
  damages.push_back({"not KPICT", bad_magic});
  auto bad_length = good;
  // Byte 30 lies inside the eight-digit length field at bytes 24 to 31.
  bad_length[30] = 'G';
  damages.push_back({"length not hex", bad_length});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    size_t offset = 0;
    EXPECT_FALSE(read_kpict_block(d.bytes, offset));
    // A rejected block leaves the offset where it was.
    EXPECT_EQ(offset, 0u);
  }
}

TEST(KpictBlock, UnpackPictureRefusesDataThatDoesNotEndAtTheTag) {
  // A packed picture one row short, and one whose tag is overwritten.
  std::vector<uint8_t> packed = pack_run_length(std::vector<uint8_t>(picture_bytes - 320, 1));
  packed.insert(packed.end(), kpict_tag.begin(), kpict_tag.end());
  auto staging = buffer_with(packed);
  auto picture = std::make_unique<Buffer>();
  EXPECT_FALSE(unpack_picture(*staging, static_cast<uint32_t>(packed.size()), *picture));

  std::vector<uint8_t> whole = pack_run_length(std::vector<uint8_t>(picture_bytes, 1));
  whole.insert(whole.end(), kpict_tag.begin(), kpict_tag.end());
  // Only the last tag byte differs, so the pixel packets alone are complete.
  whole.back() = '}';
  auto staging2 = buffer_with(whole);
  EXPECT_FALSE(unpack_picture(*staging2, static_cast<uint32_t>(whole.size()), *picture));
}

TEST(PictureFile, BothBlocksUnpackToExactlyOnePictureAndStopBeforeTheirTag) {
  std::ifstream in(std::string(NW_BINARY_DIR) + "/notewright.pic", std::ios::binary);
  ASSERT_TRUE(in) << "the build writes notewright.pic beside the executable";
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t offset = 0;
  // The file holds two blocks, and offset carries from the first read into the second.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto block = read_kpict_block(file, offset);
    ASSERT_TRUE(block);
    auto staging = buffer_with(block->packed);
    auto picture = std::make_unique<Buffer>();
    // The count is exactly one picture. The bytes read plus the tag length must account for all
    // the packed data, so the tag follows the last packet directly.
    const UnpackEnd end = unpack_run_length(*staging, 0, *picture, 0, picture_bytes);
    EXPECT_EQ(end.bytes_written, picture_bytes);
    EXPECT_EQ(end.bytes_read + kpict_tag.size(), block->packed.size());
    EXPECT_TRUE(std::equal(kpict_tag.begin(), kpict_tag.end(), block->packed.begin() + end.bytes_read));
  }
  EXPECT_EQ(offset, file.size()) << "two blocks back to back and nothing after them";
}

}  // namespace
}  // namespace nw
