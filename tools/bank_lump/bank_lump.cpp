// Takes the GENMIDI lump, the built-in voice bank, out of a Doom WAD into a WAD of its own, for
// the web page to carry (make web): about 11 KB where the whole WAD is tens of MB.
//
//   notewright_bank_lump OUT [WAD]
//
// WAD is the one the desktop reads the bank from, unless named. Without the WAD (the freedoom package not installed) OUT is removed and the page is built
// without a bank, as the desktop runs without one. OUT is rewritten only when its bytes change, so
// that the page is not linked again for nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "files/voice_files.h"
#include "files/wad_lump.h"

namespace {

std::vector<uint8_t> read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: notewright_bank_lump OUT [WAD]\n");
    return 2;
  }
  const std::filesystem::path out_path = argv[1];
  const std::string wad_path = argc == 3 ? argv[2] : std::string(nw::freedoom_wad_path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(wad_path, error)) {
    std::filesystem::remove(out_path, error);
    std::printf("notewright_bank_lump: no %s (Debian package freedoom): the page has no voice bank\n",
                wad_path.c_str());
    return 0;
  }
  const std::vector<uint8_t> wad = read_whole(wad_path);
  const nw::LumpFind lump = nw::find_wad_lump(wad, "GENMIDI");
  if (!lump.found) {
    std::fprintf(stderr, "notewright_bank_lump: %s: %s\n", wad_path.c_str(), lump.status.c_str());
    return 1;
  }
  const std::vector<uint8_t> bank = nw::write_one_lump_wad("GENMIDI", lump.bytes);
  if (std::filesystem::exists(out_path, error) && read_whole(out_path) == bank) return 0;
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "notewright_bank_lump: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
