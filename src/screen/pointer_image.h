#pragma once
#include <array>
#include <cstdint>

namespace nw {

// The mouse pointer, 11 rows of 8 bytes: 255 drawn, 0 transparent.
inline constexpr int pointer_width = 8, pointer_height = 11;
extern const std::array<uint8_t, pointer_width * pointer_height> pointer_image;

}  // namespace nw
