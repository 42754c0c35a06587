#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

// A Doom WAD: "IWAD" or "PWAD", the lump count and the directory's offset (32-bit, low byte first),
// then anywhere in the file the directory of 16-byte entries: offset, size, 8-character name
// (zero-padded).
inline constexpr int wad_header_size = 12;
inline constexpr int wad_entry_size = 16;

// The bytes of the lump of that name (the last one, as a later PWAD lump stands in for an earlier
// one), or none and the STATUS line that says why: not a WAD, a directory or lump that lies
// outside the file, no lump of that name.
struct LumpFind {
  std::span<const uint8_t> bytes;
  bool found = false;
  std::string status;
};
LumpFind find_wad_lump(std::span<const uint8_t> wad, std::string_view name);

// The same in steps, for a reader that reads no more of a large WAD than it needs: the directory's
// place from the header, then the lump's place from the directory.
struct WadPlace {
  uint64_t offset = 0, size = 0;
  bool found = false;
  std::string status;
};
// The directory's offset and size in bytes, given the header and the file's size.
WadPlace wad_directory(std::span<const uint8_t> header, uint64_t file_size);
WadPlace find_wad_entry(std::span<const uint8_t> directory, uint64_t file_size, std::string_view name);

// A PWAD holding that one lump (the name cut to 8 characters): what the web page carries of a
// large WAD, readable wherever the whole one is.
std::vector<uint8_t> write_one_lump_wad(std::string_view name, std::span<const uint8_t> lump);

}  // namespace nw
