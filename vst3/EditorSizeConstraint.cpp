/*
 * Finds the largest whole percentage at which the logical size fits the rectangle, then rebuilds
 * the right and bottom edges from it. For 800 x 600 in 1000 x 900, min(125, 150) gives 125, so
 * 1000 x 750.
 */
#include "vst3/EditorSizeConstraint.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kSmallest = 100;  // hundredths of a scale
constexpr int64_t kLargest = 400;

int64_t Scaled(int64_t logical, int64_t percent) {
  // Adding 50 rounds to the nearest pixel for positive sizes.
  return (logical * percent + 50) / 100;
}

}  // namespace

vst::ViewRect ConstrainEditorSize(const vst::ViewRect& rect, int logicalWidth, int logicalHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0)
    return rect;
  // In 64 bits: a host's rectangle may hold any 32-bit edges.
  const int64_t width = static_cast<int64_t>(rect.right) - rect.left;
  const int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
  const int64_t fits = std::min(width * 100 / logicalWidth, height * 100 / logicalHeight);
  // An empty or inverted rectangle gives zero or less, and is raised to 100 here.
  const int64_t percent = std::clamp(fits, kSmallest, kLargest);
  const int64_t right = rect.left + Scaled(logicalWidth, percent);
  const int64_t bottom = rect.top + Scaled(logicalHeight, percent);
  vst::ViewRect out = rect;
  out.right = static_cast<vst::int32>(std::min<int64_t>(right, INT32_MAX));
  out.bottom = static_cast<vst::int32>(std::min<int64_t>(bottom, INT32_MAX));
  return out;
}
