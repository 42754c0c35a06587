/*
 * Reads order entries and 20-byte name fields out of a song header, wrapping each offset at 16
 * bits.
 */
#include "song/song_layout.h"

namespace nw {

uint8_t order_entry(const Buffer& song_header, int position) {
  return song_header.at(static_cast<uint16_t>(order_list_offset + position));
}

std::string read_name_bytes(std::span<const uint8_t> field) {
  std::string text;
  for (uint8_t c : field)
    if (c != 0) text.push_back(static_cast<char>(c));
  return text;
}

// Gives the same result as read_name_bytes, read straight from the buffer: the bytes A 0 B give
// "AB".
std::string read_name_field(const Buffer& buffer, uint16_t offset) {
  std::string text;
  for (uint16_t i = 0; i < name_length; ++i) {
    uint8_t c = buffer.at(static_cast<uint16_t>(offset + i));
    if (c != 0) text.push_back(static_cast<char>(c));
  }
  return text;
}

}  // namespace nw
