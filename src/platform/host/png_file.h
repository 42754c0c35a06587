#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw {

// The VGA DAC turns a 6-bit component into a voltage; a modern screen wants 8 bits. Repeating the
// top bits in the bottom keeps 0 black and 63 full white (255).
inline constexpr uint8_t dac_to_8bit(uint8_t component) {
  const auto c = static_cast<uint8_t>(component & 63);
  return static_cast<uint8_t>(c << 2 | c >> 4);
}

// A picture of palette indices with its 6-bit palette (768 bytes: red, green, blue per entry).
struct IndexedPicture {
  const uint8_t* pixels = nullptr;  // width x height bytes, row after row
  int width = 320;
  int height = 200;
  const uint8_t* dac = nullptr;
};

// Writes the picture as an 8-bit palette PNG; on failure returns false and says why in `error`.
bool write_indexed_png(const std::filesystem::path& path, const IndexedPicture& picture, std::string* error = nullptr);

// 8-bit red, green, blue per pixel, row after row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool operator==(const RgbImage&) const = default;
};

// Any PNG, converted to 8-bit RGB; nothing when the file is missing or not a PNG.
std::optional<RgbImage> read_png_rgb(const std::filesystem::path& path);

// The picture as the screen shows it: every index looked up in the palette.
RgbImage expand_picture(const IndexedPicture& picture);

}  // namespace nw
