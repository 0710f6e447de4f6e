/*
 * Blends straight-alpha colours into premultiplied float pixels and exports them as 8-bit rows.
 * Over does the blending and Bytes divides the alpha out again, so nothing is rounded before the
 * export.
 */
#include "resources/art/ArtCanvas.h"

#include <cmath>

// 0xFF8000 gives r = 1, g = 128 / 255 = 0.502 and b = 0.
ArtColor Hex(unsigned rgb, float alpha) {
  return ArtColor{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                  static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

ArtColor Mix(const ArtColor& from, const ArtColor& to, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return ArtColor{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                  from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

ArtCanvas::ArtCanvas(int width, int height, float scale)
    : width_(width),
      height_(height),
      scale_(scale),
      pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void ArtCanvas::Over(int x, int y, const ArtColor& colour, float coverage) {
  // Pixels off the canvas are dropped, so callers need not clip.
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Opaque white at coverage 0.5 on an empty pixel stores 0.5 in all four channels; Bytes makes
  // that 255, 255, 255, 128.
  const float a = colour.a * coverage;
  p[0] = colour.r * a + p[0] * (1.0f - a);
  p[1] = colour.g * a + p[1] * (1.0f - a);
  p[2] = colour.b * a + p[2] * (1.0f - a);
  p[3] = a + p[3] * (1.0f - a);
}

std::vector<unsigned char> ArtCanvas::Bytes(bool withAlpha) const {
  std::vector<unsigned char> out;
  out.reserve(static_cast<size_t>(width_) * height_ * (withAlpha ? 4 : 3));
  auto byte = [](float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<unsigned char>(std::lround(v * 255.0f));
  };
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    const float a = pixels_[i + 3];
    const unsigned char alpha = byte(a);
    // Alpha that rounds to 0 is written as four zero bytes, which also avoids dividing by a tiny
    // or zero alpha.
    if (withAlpha && alpha == 0) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    // Opaque pictures are painted on an opaque base, so a is 1 there.
    const float k = withAlpha && a > 0.0f ? 1.0f / a : 1.0f;
    out.push_back(byte(pixels_[i] * k));
    out.push_back(byte(pixels_[i + 1] * k));
    out.push_back(byte(pixels_[i + 2] * k));
    if (withAlpha)
      out.push_back(alpha);
  }
  return out;
}
