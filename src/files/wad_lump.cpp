/*
 * Reads Doom WAD files in two steps: wad_directory checks the magic and that the directory fits
 * inside the file, then find_wad_entry searches that directory for a named lump. find_wad_lump
 * chains both steps over a whole file held in memory and passes on the status of whichever step
 * failed. write_one_lump_wad goes the other way and builds a PWAD holding one lump, with its
 * directory placed after it.
 */
#include "files/wad_lump.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

namespace nw {
namespace {

bool name_is(const uint8_t* field, std::string_view name) {
  // A field holds at most 8 bytes, so a longer name never matches; a shorter one must be followed
  // by zero padding, so "GENMIDI" matches only if byte 7 is 0.
  if (name.size() > 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (field[i] != (i < name.size() ? static_cast<uint8_t>(name[i]) : 0)) return false;
  return true;
}

}  // namespace

WadPlace wad_directory(std::span<const uint8_t> header, uint64_t file_size) {
  WadPlace place;
  if (header.size() < wad_header_size ||
      (std::memcmp(header.data(), "IWAD", 4) != 0 && std::memcmp(header.data(), "PWAD", 4) != 0)) {
    place.status = "ERROR: FILE IS NOT A WAD!";
    return place;
  }
  // 64-bit sums: a count and an offset near 4 GB must not wrap back inside the file.
  place.offset = le32(header.data() + 8);
  place.size = uint64_t{le32(header.data() + 4)} * wad_entry_size;
  if (place.offset + place.size > file_size) {
    place.status = "ERROR: WAD DIRECTORY LIES OUTSIDE THE FILE!";
    return place;
  }
  place.found = true;
  return place;
}

WadPlace find_wad_entry(std::span<const uint8_t> directory, uint64_t file_size, std::string_view name) {
  WadPlace place;
  // Walks from the last entry down, so a later lump of the same name wins; `i-- > 0` stops after
  // entry 0 without wrapping, and a trailing partial entry is ignored.
  for (size_t i = directory.size() / wad_entry_size; i-- > 0;) {
    const uint8_t* entry = directory.data() + i * wad_entry_size;
    if (!name_is(entry + 8, name)) continue;
    place.offset = le32(entry);
    place.size = le32(entry + 4);
    // Both values are below 4 GB and held in 64 bits, so the sum cannot wrap.
    if (place.offset + place.size > file_size) {
      place.status = "ERROR: WAD LUMP LIES OUTSIDE THE FILE!";
      return place;
    }
    place.found = true;
    return place;
  }
  place.status = "ERROR: NO " + std::string(name) + " LUMP IN THE WAD!";
  return place;
}

LumpFind find_wad_lump(std::span<const uint8_t> wad, std::string_view name) {
  LumpFind result;
  const WadPlace directory = wad_directory(wad, wad.size());
  // Starting from the directory's result carries a header failure's status through unchanged.
  WadPlace lump = directory;
  if (directory.found) lump = find_wad_entry(wad.subspan(directory.offset, directory.size), wad.size(), name);
  result.status = lump.status;
  if (!lump.found) return result;
  result.bytes = wad.subspan(lump.offset, lump.size);
  result.found = true;
  return result;
}

std::vector<uint8_t> write_one_lump_wad(std::string_view name, std::span<const uint8_t> lump) {
  // The buffer is zero-filled, so a short name is already padded; for a 100-byte lump the
  // directory sits at 112 and the file is 128 bytes.
  std::vector<uint8_t> wad(wad_header_size + lump.size() + wad_entry_size, 0);
  const auto put32 = [&wad](size_t at, size_t v) {
    for (size_t i = 0; i < 4; ++i) wad[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const std::string_view magic = "PWAD";
  std::copy(magic.begin(), magic.end(), wad.begin());
  put32(4, 1);
  const size_t directory = wad_header_size + lump.size();  // the directory follows the lump
  put32(8, directory);
  std::copy(lump.begin(), lump.end(), wad.begin() + wad_header_size);
  put32(directory, wad_header_size);
  put32(directory + 4, lump.size());
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 8), wad.begin() + static_cast<ptrdiff_t>(directory + 8));
  return wad;
}

}  // namespace nw
