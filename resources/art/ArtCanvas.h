#pragma once

#include <cmath>
#include <vector>

// A colour with straight alpha, channels 0..1.
struct ArtColor {
  float r = 0, g = 0, b = 0, a = 1;
};

// From 0xRRGGBB, opaque unless alpha is given.
ArtColor Hex(unsigned rgb, float alpha = 1.0f);
ArtColor Mix(const ArtColor& from, const ArtColor& to, float t);

// A float picture with premultiplied alpha that shapes are painted onto, back to front.
// Shapes are given in logical pixels, the units of the editor at scale 1; the canvas holds
// device pixels: logical (x, y) lies at device (x * scale + offsetX, y * scale + offsetY).
// Device pixel (X, Y) covers [X, X + 1) x [Y, Y + 1) and is sampled at its centre, so a
// picture painted at scale 2 is drawn from the shapes again, never enlarged.
class ArtCanvas {
public:
  ArtCanvas(int width, int height, float scale = 1.0f);

  int Width() const { return width_; }  // device pixels
  int Height() const { return height_; }
  float Scale() const { return scale_; }
  // Where logical (0, 0) lies on the canvas, in device pixels.
  void SetOffset(float x, float y) {
    offsetX_ = x;
    offsetY_ = y;
  }

  // Composites colour over device pixel (x, y) with coverage 0..1.
  void Over(int x, int y, const ArtColor& colour, float coverage);

  // Paints a shape given by its signed distance (negative inside, in logical pixels) within the
  // logical box [x0, x1) x [y0, y1). The edge is antialiased over `softness` logical pixels at
  // scale 1 (1 = a crisp edge; more gives shadows and glows); at other scales a crisp edge stays
  // one device pixel wide and only the blur beyond it keeps its logical width.
  template <typename Distance, typename Colour>
  void Shape(int x0, int y0, int x1, int y1, Distance distance, Colour colour,
             float softness = 1.0f) {
    const float band = scale_ == 1.0f ? softness : softness - 1.0f + 1.0f / scale_;
    const int dx0 = DeviceFloor(x0, offsetX_), dx1 = DeviceCeil(x1, offsetX_);
    const int dy0 = DeviceFloor(y0, offsetY_), dy1 = DeviceCeil(y1, offsetY_);
    for (int y = dy0 < 0 ? 0 : dy0; y < dy1 && y < height_; ++y) {
      for (int x = dx0 < 0 ? 0 : dx0; x < dx1 && x < width_; ++x) {
        const float px = LogicalCentre(x, offsetX_), py = LogicalCentre(y, offsetY_);
        float c = 0.5f - distance(px, py) / band;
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
  int DeviceFloor(int logical, float offset) const {
    return static_cast<int>(std::floor(static_cast<float>(logical) * scale_ + offset));
  }
  int DeviceCeil(int logical, float offset) const {
    return static_cast<int>(std::ceil(static_cast<float>(logical) * scale_ + offset));
  }
  // The logical position of a device pixel's centre; at scale 1 exactly x + 0.5.
  float LogicalCentre(int device, float offset) const {
    if (scale_ == 1.0f && offset == 0.0f)
      return static_cast<float>(device) + 0.5f;
    return (static_cast<float>(device) + 0.5f - offset) / scale_;
  }

  int width_, height_;
  float scale_;
  float offsetX_ = 0.0f, offsetY_ = 0.0f;
  std::vector<float> pixels_;  // premultiplied r, g, b, a
};
