/*
 * Computes sizes, point tests, overlaps and bounding boxes of rectangles. Only four zeros count as
 * empty, so a zero-width rectangle elsewhere still takes part in Meets and Union.
 */
#include "graphics/IRectangle.h"

#include <algorithm>
#include <limits>

namespace {

// Clamps instead of wrapping: a right of 2147483647 with a left of -1 gives a width of 2147483647.
int32_t Limited(int64_t v) {
  return static_cast<int32_t>(
      std::min<int64_t>(std::max<int64_t>(v, std::numeric_limits<int32_t>::min()),
                        std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t IRectangle::Width() const {
  return Limited(static_cast<int64_t>(right) - left);
}

int32_t IRectangle::Height() const {
  return Limited(static_cast<int64_t>(bottom) - top);
}

bool IRectangle::Contains(int x, int y) const {
  return !IsEmpty() && left <= x && x < right && top <= y && y < bottom;
}

// The order of the operands matters: a right edge at 10 meets an other.left of 10, but a left edge
// at 10 does not meet an other.right of 10.
bool IRectangle::Meets(const IRectangle& other) const {
  return !IsEmpty() && !other.IsEmpty() && right >= other.left && left < other.right &&
         bottom >= other.top && top < other.bottom;
}

IRectangle IRectangle::Intersection(const IRectangle& other) const {
  if (!Meets(other))
    return IRectangle();
  return IRectangle(std::max(left, other.left), std::max(top, other.top),
                    std::min(right, other.right), std::min(bottom, other.bottom));
}

IRectangle IRectangle::Union(const IRectangle& other) const {
  // Without the two empty checks, the zeros of an empty side would stretch the box to the origin.
  if (IsEmpty())
    return other;
  if (other.IsEmpty())
    return *this;
  return IRectangle(std::min(left, other.left), std::min(top, other.top),
                    std::max(right, other.right), std::max(bottom, other.bottom));
}
