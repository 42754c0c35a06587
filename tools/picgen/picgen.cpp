// picgen: paints the program's two screen pictures and writes them as two picture blocks, back to
// back, into the data file the program reads at start-up.
//
//   picgen OUTPUT.pic [--png DIR]
//
// The build runs it (tools/picgen.cmake); the file it writes is read back and checked before the
// build goes on, so a block that would not unpack exactly never reaches the program. With --png it
// also shows the pictures as the program will (the palette as the VGA gets it), at twice their
// size, in DIR/main-screen.png and DIR/sprite-sheet.png: `build/picgen build/notewright.pic --png docs`
// makes the pictures of the README.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <fstream>
#include <memory>
#include <vector>

#include "files/picture_block.h"
#include "platform/host/png_file.h"
#include "picgen/palette.h"
#include "picgen/pictures.h"

namespace {

bool write_file(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Reads both blocks back as the program will and compares them with what was painted.
bool reads_back(const std::vector<uint8_t>& file, const nw::Buffer* pictures[2]) {
  size_t offset = 0;
  auto staging = std::make_unique<nw::Buffer>();
  auto decoded = std::make_unique<nw::Buffer>();
  for (int i = 0; i < 2; ++i) {
    const auto block = nw::read_kpict_block(file, offset);
    if (!block || block->packed.size() > staging->bytes.size()) return false;
    staging->fill(0);
    std::copy(block->packed.begin(), block->packed.end(), staging->bytes.begin());
    if (!nw::unpack_picture(*staging, static_cast<uint32_t>(block->packed.size()), *decoded)) return false;
    if (!std::equal(decoded->bytes.begin(), decoded->bytes.begin() + nw::picture_bytes, pictures[i]->bytes.begin()))
      return false;
  }
  return offset == file.size();
}

bool write_pngs(const std::filesystem::path& dir, const nw::KpictPalette& palette, const nw::Buffer* pictures[2]) {
  std::array<uint8_t, 768> dac{};
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  const char* names[2] = {"main-screen.png", "sprite-sheet.png"};
  // Twice the size, each pixel a 2 x 2 block: a 320 x 200 picture is a stamp on today's screens,
  // and a viewer that enlarges it itself smears the pixels.
  constexpr int scale = 2;
  std::vector<uint8_t> doubled(static_cast<size_t>(320 * scale * 200 * scale));
  for (int i = 0; i < 2; ++i) {
    for (int y = 0; y < 200 * scale; ++y)
      for (int x = 0; x < 320 * scale; ++x)
        doubled[static_cast<size_t>(y * 320 * scale + x)] = pictures[i]->bytes[static_cast<size_t>(y / scale * 320 + x / scale)];
    std::string error;
    if (!nw::write_indexed_png(dir / names[i], {doubled.data(), 320 * scale, 200 * scale, dac.data()}, &error)) {
      std::fprintf(stderr, "picgen: %s\n", error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool png = argc == 4 && std::string(argv[2]) == "--png";
  if (argc != 2 && !png) {
    std::fprintf(stderr, "usage: picgen OUTPUT.pic [--png DIR]\n");
    return 2;
  }
  auto main_screen = std::make_unique<nw::Buffer>();
  auto sprite_sheet = std::make_unique<nw::Buffer>();
  picgen::Canvas main_canvas{*main_screen};
  picgen::Canvas sheet_canvas{*sprite_sheet};
  picgen::paint_main_screen(main_canvas);
  picgen::paint_sprite_sheet(sheet_canvas);

  // Both blocks carry the main palette: the program loads only the first, and the second picture
  // is painted with the same colours.
  const nw::KpictPalette palette = picgen::main_palette();
  const std::span<const uint8_t> first(main_screen->bytes.data(), nw::picture_bytes);
  const std::span<const uint8_t> second(sprite_sheet->bytes.data(), nw::picture_bytes);
  std::vector<uint8_t> file = nw::write_kpict_block(palette, first);
  const std::vector<uint8_t> block2 = nw::write_kpict_block(palette, second);
  file.insert(file.end(), block2.begin(), block2.end());

  const nw::Buffer* pictures[2] = {main_screen.get(), sprite_sheet.get()};
  if (!reads_back(file, pictures)) {
    std::fprintf(stderr, "picgen: the picture blocks do not read back as painted\n");
    return 1;
  }
  if (!write_file(argv[1], file)) {
    std::fprintf(stderr, "picgen: cannot write %s\n", argv[1]);
    return 1;
  }
  if (png && !write_pngs(argv[3], palette, pictures)) return 1;
  return 0;
}
