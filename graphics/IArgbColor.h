#pragma once

#include <cstdint>

// A colour as four components 0..255, alpha first.
struct IArgbColor {
  int32_t alpha = 255;
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;

  IArgbColor() = default;
  IArgbColor(int32_t a, int32_t r, int32_t g, int32_t b) : alpha(a), red(r), green(g), blue(b) {}

  // The drawing kit's 0xAARRGGBB value; each component is cut to its low 8 bits.
  uint32_t ToPixel() const {
    return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 |
           (static_cast<uint32_t>(red) & 0xFFu) << 16 |
           (static_cast<uint32_t>(green) & 0xFFu) << 8 | (static_cast<uint32_t>(blue) & 0xFFu);
  }
};
