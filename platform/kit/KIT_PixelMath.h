#pragma once

#include <cstdint>

// Per-pixel arithmetic shared by the blit and the text drawing. Channels are
// worked in float and rounded to the nearest integer (halves up), then kept
// within 0..255.
namespace kit_pixel {

inline int Channel(uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFFu);
}

inline uint32_t Round(float v) {
  if (!(v > 0.0f))
    return 0;
  if (v >= 255.0f)
    return 255;
  return static_cast<uint32_t>(v + 0.5f);
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Moves each colour channel of d towards the colour of s by coverage k
// (0..1) and composites the alpha "over": a' = a + k * (255 - a).
inline uint32_t Over(uint32_t d, uint32_t s, float k) {
  auto mix = [&](int shift) {
    const float dc = static_cast<float>(Channel(d, shift));
    return Round(dc + k * (static_cast<float>(Channel(s, shift)) - dc));
  };
  const float da = static_cast<float>(Channel(d, 24));
  return Pack(Round(da + k * (255.0f - da)), mix(16), mix(8), mix(0));
}

}  // namespace kit_pixel
