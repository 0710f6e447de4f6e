#pragma once

#include <cstdint>

// A 32-bit picture that the kit draws into and blits from.
//
// Pixel format: one uint32_t per pixel, 0xAARRGGBB (alpha in the top byte),
// straight (not premultiplied) alpha, rows top to bottom, Width() pixels per
// row with no padding. In little-endian memory the bytes are B, G, R, A, the
// layout of a 32-bit top-down Windows DIB. A bitmap with no pixels has width
// and height 0 and a null pixel pointer.
class KIT_IBitmap {
public:
  virtual ~KIT_IBitmap() = default;
  KIT_IBitmap(const KIT_IBitmap&) = delete;
  KIT_IBitmap& operator=(const KIT_IBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Pixels() { return pixels_; }
  const uint32_t* Pixels() const { return pixels_; }
  uint32_t* Row(int y) { return pixels_ + static_cast<long long>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_ + static_cast<long long>(y) * width_; }
  // The pixel at (x, y), or 0 outside the bitmap.
  uint32_t PixelAt(int x, int y) const;
  // Sets every pixel to argb.
  void Fill(uint32_t argb);

protected:
  KIT_IBitmap() = default;
  // Subclasses hand over their storage; a non-positive size means no pixels.
  void Attach(uint32_t* pixels, int width, int height);

private:
  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
