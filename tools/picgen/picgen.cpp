// picgen: paints the program's two screen pictures and writes them as two picture blocks, back to
// back, into the data file the program reads at start-up.
//
//   picgen OUTPUT.pic
//
// The build runs it (tools/picgen.cmake); the file it writes is read back and checked before the
// build goes on, so a block that would not unpack exactly never reaches the program.
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "files/picture_block.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picgen OUTPUT.pic\n");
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
  return 0;
}
