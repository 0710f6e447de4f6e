/*
 * Sizes the vector before attaching its pointer, since a later reallocation would leave that
 * pointer dangling.
 */
#include "platform/kit/KIT_MemBitmap.h"

#include <cstddef>

KIT_MemBitmap::KIT_MemBitmap(int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  storage_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  Attach(storage_.data(), width, height);
}
