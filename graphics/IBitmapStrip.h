#pragma once

#include "platform/kit/KIT_IBitmap.h"

#include <cstdint>

// A picture holding frameCount frames of equal size. The bitmap belongs to the process-wide
// bitmap cache and is shared read-only; it is null when the picture could not be loaded, and
// drawing such a strip does nothing.
struct IBitmapStrip {
  const KIT_IBitmap* bitmap = nullptr;
  int32_t width = 0;  // of the whole picture
  int32_t height = 0;
  int32_t frameCount = 1;         // at least 1
  bool framesSideBySide = false;  // false: stacked top to bottom
  int32_t resourceNumber = -1;    // where the picture came from; finds it at other scales

  // One frame's size (integer division, as the frames are laid out).
  // A frame count below 1 counts as 1.
  int32_t FrameWidth() const {
    return framesSideBySide && frameCount > 1 ? width / frameCount : width;
  }
  int32_t FrameHeight() const {
    return !framesSideBySide && frameCount > 1 ? height / frameCount : height;
  }

  // The frame (from 1) that shows a normalised value: 1 + truncate((frameCount - 1) * value + 0.5),
  // limited to [1, frameCount]; a NaN value shows frame 1.
  int32_t FrameFor(double normalizedValue) const {
    const int32_t count = frameCount > 1 ? frameCount : 1;
    const double position = (count - 1) * normalizedValue + 0.5;
    if (!(position >= 0.0))
      return 1;
    if (position >= count)
      return count;
    return static_cast<int32_t>(position) + 1;
  }
};
