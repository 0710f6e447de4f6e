/*
 * Holds a rectangle by its edges, right and bottom exclusive: left 10 and right 110 give width
 * 100.
 */
#pragma once

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};

static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4, "ViewRect layout");

}  // namespace vst
