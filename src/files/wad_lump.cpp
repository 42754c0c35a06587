#include "files/wad_lump.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

namespace nw {
namespace {

bool name_is(const uint8_t* field, std::string_view name) {
  if (name.size() > 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (field[i] != (i < name.size() ? static_cast<uint8_t>(name[i]) : 0)) return false;
  return true;
}

}  // namespace

LumpFind find_wad_lump(std::span<const uint8_t> wad, std::string_view name) {
  LumpFind result;
  if (wad.size() < wad_header_size ||
      (std::memcmp(wad.data(), "IWAD", 4) != 0 && std::memcmp(wad.data(), "PWAD", 4) != 0)) {
    result.status = "ERROR: FILE IS NOT A WAD!";
    return result;
  }
  // 64-bit sums: a count and an offset near 4 GB must not wrap back inside the file.
  const uint64_t count = le32(wad.data() + 4), directory = le32(wad.data() + 8);
  if (directory + count * wad_entry_size > wad.size()) {
    result.status = "ERROR: WAD DIRECTORY LIES OUTSIDE THE FILE!";
    return result;
  }
  for (uint64_t i = count; i-- > 0;) {
    const uint8_t* entry = wad.data() + directory + i * wad_entry_size;
    if (!name_is(entry + 8, name)) continue;
    const uint64_t offset = le32(entry), size = le32(entry + 4);
    if (offset + size > wad.size()) {
      result.status = "ERROR: WAD LUMP LIES OUTSIDE THE FILE!";
      return result;
    }
    result.bytes = wad.subspan(offset, size);
    result.found = true;
    return result;
  }
  result.status = "ERROR: NO " + std::string(name) + " LUMP IN THE WAD!";
  return result;
}

}  // namespace nw
