#pragma once
#include <array>
#include <cstdint>

namespace nw {

// Mode 13h's timing: a 25.175 MHz dot clock and 800 x 449 dots a frame, about 70.09 frames a
// second. Each backend keeps its own clock (virtual time, the wall clock); these say what a frame is.
inline constexpr uint64_t vga_dot_clock_hz = 25175000;
inline constexpr uint64_t vga_dots_per_frame = 800 * 449;
// The vertical retrace is taken as the last sixteenth of each frame, and a frame ends where its
// retrace ends; a clock counts time in these slices to answer the input status port.
inline constexpr uint64_t vga_slices_per_frame = 16;
constexpr bool slice_in_retrace(uint64_t slice) { return slice % vga_slices_per_frame == vga_slices_per_frame - 1; }

// What the VGA holds in its 320 x 200 x 256 mode: the frame buffer (65536 bytes, so that the
// program's wrapping 16-bit offsets never leave it) and the DAC's 256 colours, 6-bit red, green
// and blue per entry. A backend shows these; this is where they change.
struct VgaState {
  std::array<uint8_t, 65536> frame{};
  std::array<uint8_t, 768> dac{};
};

// Setting mode 13h: the screen cleared to colour 0 and every palette entry black.
void set_mode_13h(VgaState& vga);
// One DAC entry; only the low 6 bits of each component reach the DAC. True when the colour
// changed, so that a backend showing the screen knows it must redraw.
bool set_dac_entry(VgaState& vga, uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace nw
