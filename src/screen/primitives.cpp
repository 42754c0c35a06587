/*
 * Implements the rectangle and block operations as loops over byte offsets that wrap at 64 KB.
 * Every rectangle operation goes through one walker that steps two offsets across each row and
 * then advances each by its own stride. That one loop serves strided-to-strided copies,
 * strided-to-packed saves and packed-to-strided restores and ORs. Fill and XOR pass an unused
 * second offset of 0 with stride 0.
 */
#include "screen/primitives.h"

namespace nw {
namespace {

// Walks one strided and one packed (or strided) rectangle in step, byte by byte, with wrapping
// 16-bit offsets.
template <typename Op>
void walk(uint16_t a, int a_stride, uint16_t b, int b_stride, int w, int h, Op op) {
  for (int row = 0; row < h; ++row) {
    // The casts keep each offset within 0..65535, so with a = 65534 and w = 4 the row touches
    // 65534, 65535, 0 and 1.
    for (int i = 0; i < w; ++i) op(static_cast<uint16_t>(a + i), static_cast<uint16_t>(b + i));
    a = static_cast<uint16_t>(a + a_stride);
    b = static_cast<uint16_t>(b + b_stride);
  }
}

}  // namespace

void fill_rect(uint8_t* buffer, uint16_t offset, int w, int h, int stride, uint8_t colour) {
  walk(offset, stride, 0, 0, w, h, [&](uint16_t o, uint16_t) { buffer[o] = colour; });
}

void xor_rect(uint8_t* buffer, uint16_t offset, int w, int h, int stride, uint8_t value) {
  walk(offset, stride, 0, 0, w, h, [&](uint16_t o, uint16_t) { buffer[o] ^= value; });
}

void copy_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
               int h, int stride) {
  walk(source_offset, stride, target_offset, stride, w, h, [&](uint16_t s, uint16_t t) { target[t] = source[s]; });
}

void save_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
               int h, int stride) {
  // The target advances by w, so rows land back to back: a 3 x 2 save writes target bytes 0..2,
  // then 3..5.
  walk(source_offset, stride, target_offset, w, w, h, [&](uint16_t s, uint16_t t) { target[t] = source[s]; });
}

void restore_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w,
                  int h, int stride) {
  walk(source_offset, w, target_offset, stride, w, h, [&](uint16_t s, uint16_t t) { target[t] = source[s]; });
}

void or_rect(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int w, int h,
             int stride) {
  walk(source_offset, w, target_offset, stride, w, h, [&](uint16_t s, uint16_t t) { target[t] |= source[s]; });
}

void copy_block(const uint8_t* source, uint16_t source_offset, uint8_t* target, uint16_t target_offset, int n,
                int unit) {
  // Unit by unit, each read whole before it is written, as the string move did: only an overlapping
  // copy could tell the difference.
  const int size = unit < 1 ? 1 : unit > 4 ? 4 : unit;
  for (int k = 0; k < n; ++k) {
    uint8_t bytes[4];
    const int at = k * size;
    for (int b = 0; b < size; ++b) bytes[b] = source[static_cast<uint16_t>(source_offset + at + b)];
    for (int b = 0; b < size; ++b) target[static_cast<uint16_t>(target_offset + at + b)] = bytes[b];
  }
}

void fill_block(uint8_t* buffer, uint16_t offset, uint32_t value, int n, int unit) {
  // Byte b of each unit is bits 8b..8b+7 of value, so value 0x11223344 with unit 2 writes the
  // bytes 44 33 once per unit.
  for (int k = 0; k < n; ++k)
    for (int b = 0; b < unit; ++b)
      buffer[static_cast<uint16_t>(offset + k * unit + b)] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace nw
