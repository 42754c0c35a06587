// iconmake: the desktop icons, cut from the program's own artwork. The first letter of the logo on
// the main screen, with its shadow, is a 16 x 16 square of pixel art; each icon is that square
// enlarged by a whole number (16, 32, 48, 64, 128 and 256 pixels), each pixel a block, so the small
// sizes keep every pixel and the large ones stay sharp.
//
//   iconmake PICTURES.pic OUTPUT_DIR
//
// writes OUTPUT_DIR/<size>x<size>/apps/notewright.png, the layout of an icon theme. The build runs
// it on the notewright.pic that picgen wrote (tools/iconmake.cmake).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/picture_block.h"
#include "platform/host/png_file.h"

namespace {

// Where the logo's "N" lies on the main screen: the letter is 15 x 15 pixels from (113, 36) and
// its shadow falls one pixel to the right and below.
constexpr int letter_x = 113, letter_y = 36, letter_side = 16;
constexpr int icon_sizes[] = {16, 32, 48, 64, 128, 256};

std::vector<uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: iconmake PICTURES.pic OUTPUT_DIR\n");
    return 2;
  }
  const std::vector<uint8_t> file = read_file(argv[1]);
  size_t offset = 0;
  const auto block = nw::read_kpict_block(file, offset);
  auto staging = std::make_unique<nw::Buffer>();
  auto picture = std::make_unique<nw::Buffer>();
  if (!block || block->packed.size() > staging->bytes.size()) {
    std::fprintf(stderr, "iconmake: %s holds no picture block\n", argv[1]);
    return 1;
  }
  std::copy(block->packed.begin(), block->packed.end(), staging->bytes.begin());
  if (!nw::unpack_picture(*staging, static_cast<uint32_t>(block->packed.size()), *picture)) {
    std::fprintf(stderr, "iconmake: the main picture of %s does not unpack\n", argv[1]);
    return 1;
  }
  // The block's palette is 8-bit; the PNG writer takes the 6-bit components the VGA got.
  std::array<uint8_t, 768> dac{};
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(block->palette[i] >> 2);

  for (const int size : icon_sizes) {
    const int scale = size / letter_side;
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        pixels[static_cast<size_t>(y * size + x)] =
            picture->bytes[static_cast<size_t>((letter_y + y / scale) * 320 + letter_x + x / scale)];
    const std::filesystem::path dir =
        std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (ec || !nw::write_indexed_png(dir / "notewright.png", {pixels.data(), size, size, dac.data()}, &error)) {
      std::fprintf(stderr, "iconmake: %s\n", ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
