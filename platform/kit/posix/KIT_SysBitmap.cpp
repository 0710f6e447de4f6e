/*
 * Backs the bitmap with zeroed heap memory; a size that is not positive attaches nothing.
 */
#include "platform/kit/KIT_SysBitmap.h"

#include <cstddef>

KIT_SysBitmap::KIT_SysBitmap(int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  memory_ = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
  Attach(memory_, width, height);
}

KIT_SysBitmap::~KIT_SysBitmap() {
  delete[] memory_;
}
