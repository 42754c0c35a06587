/*
 * Tests the PNG helpers used to save the 320×200 indexed screen. Six-bit palette components are
 * widened to eight bits, and write_indexed_png stores the pixels with their palette. read_png_rgb
 * expands a file back to RGB, which must equal expand_picture of the same picture. Failures give
 * no value, or false with an error text.
 */
#include "platform/host/png_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace nw {
namespace {

// One folder per process, made if missing, so that concurrent test runs do not share files.
std::filesystem::path scratch_folder() {
  const auto folder = std::filesystem::temp_directory_path() / ("nw-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(PngFile, SixBitComponentsSpreadOverEightBits) {
  EXPECT_EQ(dac_to_8bit(0), 0);
  EXPECT_EQ(dac_to_8bit(63), 255);
  // The top two bits repeat below the shifted value: 32 gives 128 + 2 = 130, and 63 gives 252 + 3
  // = 255.
  EXPECT_EQ(dac_to_8bit(32), 130);
  EXPECT_EQ(dac_to_8bit(1), 4);
}

TEST(PngFile, APictureWrittenReadsBackAsTheScreenShowsIt) {
  std::vector<uint8_t> pixels(64000);
  // Pixel index is x + y taken mod 256, so every palette entry appears.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 320 + i / 320);
  std::array<uint8_t, 768> dac{};
  for (int i = 0; i < 256; ++i) {
    dac[i * 3] = static_cast<uint8_t>(i % 64);
    dac[i * 3 + 1] = static_cast<uint8_t>(63 - i % 64);
    dac[i * 3 + 2] = static_cast<uint8_t>(i / 4);
  }
  const IndexedPicture picture{pixels.data(), 320, 200, dac.data()};
  const auto file = scratch_folder() / "picture.png";
  std::string error;
  ASSERT_TRUE(write_indexed_png(file, picture, &error)) << error;

  const auto read = read_png_rgb(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, expand_picture(picture));
  EXPECT_EQ(read->width, 320);
  EXPECT_EQ(read->height, 200);
  // Pixel (5, 7) has index 12: red 12 -> 48 + 0, green 51 -> 204 + 3, blue 3 -> 12.
  const size_t at = (7 * 320 + 5) * 3;
  EXPECT_EQ(read->rgb[at], 48);
  EXPECT_EQ(read->rgb[at + 1], 207);
  EXPECT_EQ(read->rgb[at + 2], 12);

  // A palette PNG: colour type 3 in the header.
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 26u);
  // Byte 25 is the colour-type field: 8 signature bytes, 8 of chunk length and type, 8 of width
  // and height, then 1 of bit depth.
  EXPECT_EQ(bytes[25], 3);
  std::filesystem::remove_all(file.parent_path());
}

TEST(PngFile, MissingOrBrokenFilesReadAsNothing) {
  const auto folder = scratch_folder();
  EXPECT_FALSE(read_png_rgb(folder / "none.png").has_value());
  // A file that starts like a PNG but has no valid chunks must read as nothing.
  std::ofstream(folder / "junk.png") << "\x89PNG not really";
  EXPECT_FALSE(read_png_rgb(folder / "junk.png").has_value());
  std::string error;
  const std::vector<uint8_t> pixels(64000);
  const std::array<uint8_t, 768> dac{};
  // write_indexed_png does not make missing folders; it fails and fills the error.
  EXPECT_FALSE(write_indexed_png(folder / "no-such-folder" / "x.png", {pixels.data(), 320, 200, dac.data()}, &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nw
