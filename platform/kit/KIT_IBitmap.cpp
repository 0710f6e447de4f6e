/*
 * Keeps pointer and size consistent: without pixels both dimensions are 0, so PixelAt rejects
 * every coordinate before touching the null pointer.
 */
#include "platform/kit/KIT_IBitmap.h"

#include <algorithm>

uint32_t KIT_IBitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return 0;
  return Row(y)[x];
}

void KIT_IBitmap::Fill(uint32_t argb) {
  // Widening before multiplying keeps large pixel counts from overflowing int.
  if (pixels_)
    std::fill(pixels_, pixels_ + static_cast<long long>(width_) * height_, argb);
}

void KIT_IBitmap::Attach(uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) {
    pixels_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  pixels_ = pixels;
  width_ = width;
  height_ = height;
}
