#pragma once

#include <vector>

// A colour with straight alpha, channels 0..1.
struct ArtColor {
  float r = 0, g = 0, b = 0, a = 1;
};

// From 0xRRGGBB, opaque unless alpha is given.
ArtColor Hex(unsigned rgb, float alpha = 1.0f);
ArtColor Mix(const ArtColor& from, const ArtColor& to, float t);

// A float picture with premultiplied alpha that shapes are painted onto, back
// to front. Coordinates are pixels; pixel (x, y) covers [x, x + 1) x [y, y + 1)
// and is sampled at its centre.
class ArtCanvas {
public:
  ArtCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Composites colour over pixel (x, y) with coverage 0..1.
  void Over(int x, int y, const ArtColor& colour, float coverage);

  // Paints a shape given by its signed distance (negative inside, in pixels)
  // within the box [x0, x1) x [y0, y1). The edge is antialiased over
  // `softness` pixels (1 = a crisp edge; more gives shadows and glows).
  template <typename Distance, typename Colour>
  void Shape(int x0, int y0, int x1, int y1, Distance distance, Colour colour,
             float softness = 1.0f) {
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height_; ++y) {
      for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width_; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float c = 0.5f - distance(px, py) / softness;
        if (c <= 0.0f)
          continue;
        if (c > 1.0f)
          c = 1.0f;
        Over(x, y, colour(px, py), c);
      }
    }
  }

  // Straight-alpha channels rounded to 0..255, RGBA or RGB row by row.
  std::vector<unsigned char> Bytes(bool withAlpha) const;

private:
  int width_, height_;
  std::vector<float> pixels_;  // premultiplied r, g, b, a
};
