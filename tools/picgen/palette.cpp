#include "picgen/palette.h"

#include <array>
#include <cstdint>

namespace picgen {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr std::array<Rgb, 16> base_colours = {{
    {0, 0, 0},       {43, 0, 103},    {71, 0, 179},    {103, 0, 255},  // black, purples
    {103, 0, 0},     {179, 0, 0},     {255, 0, 0},                     // reds
    {0, 103, 0},     {0, 179, 0},     {0, 255, 0},                     // greens
    {103, 103, 103}, {179, 179, 179}, {255, 255, 255},                 // greys
    {91, 91, 0},     {175, 175, 0},   {255, 255, 0},                   // yellows
}};

constexpr std::array<Rgb, 15> ramps = {{
    {0, 100, 100},  {0, 177, 177},  {0, 255, 255},    // cyan
    {100, 0, 100},  {177, 0, 177},  {255, 0, 255},    // magenta
    {0, 100, 75},   {0, 177, 122},  {0, 255, 170},    // sea green
    {100, 50, 0},   {177, 88, 0},   {255, 127, 0},    // orange
    {100, 30, 100}, {177, 65, 177}, {255, 100, 255},  // pink
}};

// Step k of a meter bar, bottom (0) to top (15): dark red warming to orange at k = 11, then
// cooling back to red at the top.
Rgb meter_step(int k) {
  if (k <= 10) return {static_cast<uint8_t>(100 + 14 * k), static_cast<uint8_t>(9 * k), 0};
  constexpr std::array<Rgb, 5> top = {{{255, 100, 0}, {236, 75, 0}, {217, 50, 0}, {198, 25, 0}, {180, 0, 0}}};
  return top[k - 11];
}

}  // namespace

nw::KpictPalette main_palette() {
  nw::KpictPalette palette{};
  auto set = [&](int index, Rgb c) {
    palette[3 * index] = c.r;
    palette[3 * index + 1] = c.g;
    palette[3 * index + 2] = c.b;
  };
  for (int i = 0; i < 16; ++i) set(i, base_colours[i]);
  for (int bar = 1; bar <= 14; ++bar)
    for (int k = 0; k < 16; ++k) set(16 * bar + k, meter_step(k));
  for (int i = 0; i < 15; ++i) set(240 + i, ramps[i]);
  set(255, {252, 252, 252});
  return palette;
}

}  // namespace picgen
