/*
 * Moves the program's indexed pictures to and from PNG files through libpng's simplified png_image
 * interface, and expands an indexed picture to 8-bit RGB so it can be compared with a PNG read
 * back. Writing turns the 6-bit DAC palette into a 256-entry 8-bit colormap; reading asks libpng
 * for plain RGB whatever the file holds.
 */
#include "platform/host/png_file.h"

#include <png.h>

#include <cstring>

namespace nw {

bool write_indexed_png(const std::filesystem::path& path, const IndexedPicture& picture, std::string* error) {
  std::vector<uint8_t> colormap(256 * 3);
  // Reads exactly 768 palette bytes, so `dac` must hold 256 full entries.
  for (size_t i = 0; i < colormap.size(); ++i) colormap[i] = dac_to_8bit(picture.dac[i]);

  png_image image;
  // The simplified API needs every other field zeroed, with only the version set, before a write
  // or read starts.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  // The row stride is the width, since each pixel is one index byte.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels, picture.width, colormap.data());
  // libpng leaves its reason for the failure in image.message.
  if (!ok && error != nullptr) *error = image.message;
  png_image_free(&image);
  return ok != 0;
}

std::optional<RgbImage> read_png_rgb(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format is set after the header is read, so finish_read converts to RGB and PNG_IMAGE_SIZE
  // gives width x height x 3 bytes.
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) return std::nullopt;
  return out;
}

RgbImage expand_picture(const IndexedPicture& picture) {
  RgbImage out;
  out.width = picture.width;
  out.height = picture.height;
  out.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  // Index p's components sit at dac[p*3] to dac[p*3+2]: index 2 reads dac[6], dac[7] and dac[8].
  for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i)
    for (int c = 0; c < 3; ++c) out.rgb[i * 3 + c] = dac_to_8bit(picture.dac[picture.pixels[i] * 3 + c]);
  return out;
}

}  // namespace nw
