#pragma once
#include <cstdint>

namespace nw {

// Rectangle operations over a 64 KB space (one of the program's buffers, or the frame buffer) seen
// as rows of a given stride. Offsets are 16-bit and wrap; nothing is clipped or checked: callers
// keep rectangles where they belong, as the program always did. A packed rectangle has stride w.

inline constexpr uint16_t screen_offset(int x, int y) { return static_cast<uint16_t>(320 * y + x); }

void fill_rect(uint8_t* buffer, uint16_t offset, int w, int h, int stride, uint8_t colour);
void xor_rect(uint8_t* buffer, uint16_t offset, int w, int h, int stride, uint8_t value);
// Source and target share the stride.
void copy_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
               int h, int stride);
// Strided source into a packed target.
void save_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
               int h, int stride);
// Packed source into a strided target.
void restore_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
                  int h, int stride);
// Target byte |= source byte; the source packed, the target strided.
void or_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w, int h,
             int stride);
// n units of 1, 2 or 4 bytes, ascending; a 4-byte value is stored low byte first.
void copy_block(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int n,
                int unit);
void fill_block(uint8_t* buffer, uint16_t offset, uint32_t value, int n, int unit);

// Screen-coordinate conveniences over the frame buffer (stride 320).
inline void fill_screen_rect(uint8_t* screen, int x, int y, int w, int h, uint8_t colour) {
  fill_rect(screen, screen_offset(x, y), w, h, 320, colour);
}
inline void xor_screen_rect(uint8_t* screen, int x, int y, int w, int h, uint8_t value) {
  xor_rect(screen, screen_offset(x, y), w, h, 320, value);
}

}  // namespace nw
