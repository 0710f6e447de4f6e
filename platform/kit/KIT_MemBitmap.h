#pragma once

#include "platform/kit/KIT_IBitmap.h"

#include <vector>

// A bitmap in ordinary memory, all pixels 0 (transparent black) at first.
// A non-positive width or height gives an empty bitmap; a size that memory
// cannot hold throws std::bad_alloc.
class KIT_MemBitmap : public KIT_IBitmap {
public:
  KIT_MemBitmap(int width, int height);

private:
  std::vector<uint32_t> storage_;
};
