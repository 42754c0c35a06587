#include "song/song_layout.h"

namespace nw {

uint8_t order_entry(const Buffer& song_header, int position) {
  return song_header.at(static_cast<uint16_t>(order_list_offset + position));
}

void set_order_entry(Buffer& song_header, int position, uint8_t pattern) {
  song_header.at(static_cast<uint16_t>(order_list_offset + position)) = pattern;
}

std::string read_name_field(const Buffer& buffer, uint16_t offset) {
  std::string text;
  for (uint16_t i = 0; i < name_length; ++i) {
    uint8_t c = buffer.at(static_cast<uint16_t>(offset + i));
    if (c != 0) text.push_back(static_cast<char>(c));
  }
  return text;
}

void write_name_field(Buffer& buffer, uint16_t offset, const std::string& text) {
  for (uint16_t i = 0; i < name_length; ++i)
    buffer.at(static_cast<uint16_t>(offset + i)) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

}  // namespace nw
